#pragma once
// Dialog templates of the script compiler.

enum : int {
    IDD_CONFIG_SYS = 439, // "System configuration registers"
};

void RegisterCompilerTemplates();
