#pragma once
// Whether a file already holds a text, for writers that rewrite the same text
// often (defined with the text file's writer, whose line ends it compares).

#include <string>
#include <string_view>

// Whether the file of this very name holds exactly what WriteTextFile would
// write of `text`.
bool TextFileHolds(const std::string& path, std::string_view text);
