/*
 * Presents the system's file dialog as a request that the desktop answers. DoModal gathers the
 * constructor arguments and the m_ofn fields into the request and stores the chosen path; the path
 * getters then cut their parts out of it, so they give empty strings until a run has ended with
 * IDOK.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/Runtime.h"

namespace {

std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// "Text (*.txt)|*.txt|All (*.*)|*.*||" into (description, patterns) pairs.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
    // The closing double bar leaves one empty part without a partner, which the pairing loop
    // drops: "Text|*.txt||" splits into three parts and gives one pair.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty() || !parts[i + 1].empty()) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent, DWORD size, BOOL vistaStyle)
    : open_(openFileDialog != FALSE), defaultExtension_(defaultExtension ? defaultExtension : ""),
      fileName_(fileName ? fileName : ""), filter_(filter ? filter : "") {
    (void)parent;
    (void)size;
    (void)vistaStyle;
    m_ofn.Flags = flags;
    // Only the pointer is kept here, so the caller's text must live until DoModal has read it.
    m_ofn.lpstrDefExt = defaultExtension;
}

INT_PTR CFileDialog::DoModal() {
    FileDialogRequest request;
    request.open = open_;
    request.defaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";
    request.fileName = fileName_;
    request.flags = m_ofn.Flags;
    request.filters = ParseFilter(filter_);
    request.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : initialFolder_;
    request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
    std::optional<std::string> chosen;
    {
        ui::ModalBlock block;
        chosen = GetDesktop().FileDialog(request);
    }
    if (!chosen || chosen->empty()) return IDCANCEL;
    path_ = *chosen;
    const std::string name = path_.substr(NameStart(path_));
    // Only the name is tested, so a dot in a folder does not count: "notes" with "txt" becomes
    // "notes.txt", while "notes." stays as it is.
    if (!request.defaultExtension.empty() && name.find('.') == std::string::npos)
        path_ += "." + request.defaultExtension;
    return IDOK;
}

std::string CFileDialog::GetFileName() const {
    return path_.substr(NameStart(path_));
}

std::string CFileDialog::GetFileExt() const {
    const std::string name = GetFileName();
    // The last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const {
    const std::string name = GetFileName();
    // Without a dot rfind gives npos, and substr then returns the whole name.
    return name.substr(0, name.rfind('.'));
}

std::string CFileDialog::GetFolderPath() const {
    const std::size_t start = NameStart(path_);
    return start == 0 ? std::string() : path_.substr(0, start - 1);
}
