#pragma once
// CScriptCompiler: "HVAC script template generator and compiler", the dialog from
// which a user edits the project's script files, sets the compile and download
// options and starts a compile (compiler/ScriptCompile.h). Its fields are the
// compile's options; it keeps the outcome of its last compile.
//
//   CScriptCompiler compiler;   // the defaults of every option
//   compiler.DoModal();         // opening may compile at once (g_autoRunScript,
//                               // a command-line run) and then ends by itself
//
// Opening reads the project's script files, the controller's installed-memory
// byte and the PLCs the controller offers; the start rule then decides whether
// a compile runs before the user sees the dialog.

#include <array>
#include <string>

#include "compiler/ScriptCompile.h"
#include "platform/ui/Framework.h"

// The external editor of the script files, as the editor settings file last gave it.
struct ScriptEditorSettings {
    std::string editorPath = "C:\\Program Files (x86)\\Notepad++\\notepad++.exe";

    bool operator==(const ScriptEditorSettings&) const = default;
};
inline ScriptEditorSettings g_scriptEditor;
inline std::string& g_editorPath = g_scriptEditor.editorPath; // at most 400 characters
inline void ResetScriptEditorSettings() {
    g_scriptEditor = {};
}

// "c:\helvane\tq8\tq8_notepadPP.ini": one line, the editor's path.
inline constexpr const char* kEditorPathFile = "c:\\helvane\\tq8\\tq8_notepadPP.ini";
// "Notepad": the file viewer used when the external editor is not chosen.
inline constexpr const char* kNotepadPath = "C:\\windows\\notepad.EXE";

// The installed-memory byte's bits that the memory-sharing map needs: first and
// second 128 KB expansion, the 32 KB NVRAM, the extra 8 KB NVRAM.
inline constexpr std::array<int, 4> kMemoryOptionMasks{0x04, 0x10, 0x40, 0x80};
std::array<int, 4> MemoryOptionBits(int installedMemoryByte);

class CScriptCompiler : public CDialogEx, public CompilerOptions {
public:
    explicit CScriptCompiler(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // The compile button: takes the options from the controls, compiles and
    // downloads as they say; an automatic or command-line compile ends the dialog.
    void CompileScripts();
    // Opens one file in the external editor, or in Notepad without it.
    void OpenInEditor(const std::string& path);

    // --- live state ---
    CompileOutcome m_outcome;                // of the last compile
    std::array<int, 4> m_memoryOptionBits{}; // for the memory-sharing map: kMemoryOptionMasks of EE 44
    std::string m_editorPath;                // the external editor's program
    int m_memoryMapValid = 0;                // the controller's memory-sharing map was read and is configured

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // --- initialisation, in its order ---
    void FindScriptFiles();
    void SetCaptions();
    int ReadOptionByte();
    void ShowFirmware();
    void ChoosePlcs();
    void ApplyStartRule();

    // --- handlers ---
    void OnBnClickedGenerateTemplates();
    void OnBnClickedOpenScripts();
    void OnBnClickedBrowseEditor();
    void OnBnClickedChangeProject();
    void OnBnClickedUploadDownload();
    void OnBnClickedConfigRegisters();
    void OnBnClickedClearInit();
    void OnBnClickedSetInit();
    void OnBnClickedTemplateOptions();
    void OnBnClickedDownloadDatabase();
    void OnBnClickedMultipleFiles();

    // --- script templates ---
    int ConfirmOverwrite(const std::string& path); // 1 go on, 0 the user refused
    void ReportWriteError();
    bool WriteTemplateFile(const std::string& path, const std::string& text);
    std::string DefinitionsTemplate();

    void SetInitOptions(int value);
    void LoadEditorPath();
};
