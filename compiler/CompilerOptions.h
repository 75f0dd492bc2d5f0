#pragma once
// The options of a compile: the compiler dialog's check boxes and fields, filled
// by its data exchange or by code (the command line, the tests). A script's
// compiler-flag statements change the same members during a compile.

struct CompilerOptions {
    // --- script templates ---
    int m_templateOptionsEnabled = 0; // the template group is enabled
    int m_multipleScriptFiles = 0;    // "script_def.txt" and several script files
    unsigned m_scriptFileCount = 1;   // script files 1..10
    int m_templateHardware = 3;       // hardware list index of the definitions template
    int m_overwriteWithoutAsking = 0; // template files are overwritten without a question
    int m_addComments = 1;            // comments and section separators
    int m_addBasicDefinitions = 1;    // basic variable definition templates
    int m_addSampleCode = 1;          // sample code with every instruction
    int m_addAllDefinitions = 1;      // every variable definition template
    int m_addDualCoreDefinitions = 0; // definitions of the dual-core processor
    int m_addEmailTemplates = 0;      // e-mail message templates
    int m_addSmsTemplates = 0;        // SMS text message templates
    // --- intermediate files ---
    int m_createLadderListing = 1;   // shown only: the compile does not consult it
    int m_openMapFile = 0;           // "script.map" is opened after the compile
    int m_openIntermediateFiles = 0; // every intermediate file is kept and opened
    // --- download ---
    int m_downloadDatabase = 0;   // download without asking; every section counts as changed
    int m_downloadPlcProgram = 1; // the PLC program is part of the download
    int m_forceUndeclaredSetpoints = 0;
    int m_initSetpoints = 1;
    int m_initLabels = 1;
    int m_initSchedules = 1;
    int m_initTrends = 1;
    int m_initRemotePoints = 1;
    int m_initCommPorts = 1;
    int m_initAiCalibration = 1;
    int m_forceDownloadAll = 0; // every generated section counts as changed
    // --- code generation ---
    // The compile's small-stack flag: RES_BIT stack of 20 registers (overlapped), else 180;
    // COMPILER_SMALL_STACK and COMPILER_LARGE_STACK set it through SetResBitStack.
    int m_smallResBitStack = 1;
    int m_suppressWarnings = 0;      // no warnings after a good compile
    int m_suppressJumpLabels = 1;    // label lines of jumps are not counted as instructions
    int m_invertedJumpLogic = 0;     // inverted logic in jumps and calls
    int m_dualOutputAssignments = 1; // the optimiser pairs output assignments
    // The compile's call-spans-PLCs flag (COMPILER_CALL_CAN_SPAN_PLCS): a CALL may
    // reach a subroutine of another PLC.
    int m_crossPlcCalls = 0;
    int m_usePlc1 = 0;
    int m_usePlc2 = 0;
    int m_usePlc3 = 0;
    int m_gtw7Database = 0;      // the PLC program goes to the gateway's sections
    int m_editWithNotepadPP = 1; // files open in the external editor
};
