#include "shell/ProjectFolder.h"

#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "shell/Project.h"

namespace {

std::optional<std::string> FirstLine(const std::string& path) {
    TextFile file;
    if (!file.Open(path, TextMode::Read)) return std::nullopt;
    std::string line;
    if (!file.Gets(line, kProjectMarkerLine)) line.clear();
    return line;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

std::optional<std::string> ReadProjectMarker() {
    if (auto line = FirstLine(MapWindowsPath(kProjectMarkerTq8))) return line;
    return FirstLine(kProjectMarker);
}

std::string ProjectFolderPart(std::string_view line) {
    std::size_t cut = 0;
    for (std::size_t i = 0; i < line.size() && i < kProjectMarkerLine; ++i) {
        if (line[i] == '\n') break;
        if (line[i] == '\\' || line[i] == '/') cut = i + 1;
    }
    return std::string(line.substr(0, cut));
}

bool WriteMarkerFile(const std::string& path, const std::string& value) {
    return WriteTextFile(path, value + "\n");
}

void WriteProjectMarkers(const std::string& value) {
    WriteMarkerFile(kProjectMarker, value);
    WriteMarkerFile(MapWindowsPath(kProjectMarkerTq8), value);
}

std::string OwnMarkerPath(const std::string& projectFolder) {
    if (EndsWith(projectFolder, "TQ8")) return MapWindowsPath(projectFolder);
    return JoinPath(MapWindowsPath(projectFolder), kProjectMarker);
}

bool ActiveProjectMarkerOpens() {
    if (g_ProyectoTq8.empty()) return false;
    const std::string path =
        EndsWith(g_ProyectoTq8, ".TQ8") ? MapWindowsPath(g_ProyectoTq8) : ProjectFilePath(kProjectMarker);
    TextFile file;
    return file.Open(path, TextMode::Read);
}

void AskAboutCurrentProject() {}
