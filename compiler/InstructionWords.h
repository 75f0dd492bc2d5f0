#pragma once
// The instruction words of the linked lines the compiler writes: each is its
// type's script mnemonic in the instruction catalogue, never typed again here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "device/LogicBlock.h"

// The word of `type` in its `form` (0 the plain one; JUMP_C is form 1 of JUMP).
inline std::string Word(int type, std::size_t form = 0) {
    return std::string(ScriptMnemonic(type, form));
}

// The word of `type` with the blank that parts it from its operands.
inline std::string WordAndBlank(int type, std::size_t form = 0) {
    return Word(type, form) + " ";
}

// The form of `type` whose word `word` is; nothing when it is none of them.
inline std::optional<std::size_t> FormOf(int type, std::string_view word) {
    for (std::size_t form = 0;; ++form) {
        const std::string_view candidate = ScriptMnemonic(type, form);
        if (candidate.empty()) return std::nullopt;
        if (candidate == word) return form;
    }
}

// Whether `text` starts with the word of `type` in its `form`.
inline bool StartsWithWord(std::string_view text, int type, std::size_t form = 0) {
    return text.starts_with(ScriptMnemonic(type, form));
}
