// CAssignOutput and its chooser: the checks of one and two assignments, the
// operand texts, the double-assignment gate, and the gateway mode (scopes on
// opening, presets on a scope change, conversion and packing at OK).

#include <gtest/gtest.h>

#include "instructions/AssignOutput.h"
#include "instructions/SelectOutputAssignment.h"
#include "device/DrawnPanels.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/PlcPictures.h"
#include "tests/instructions/InstructionTestSupport.h"
#include "tests/support/StateGroups.h"

namespace {

// Shared by the dialog tests below. A test hands over a stored record, runs the dialog with a
// script of user steps, then reads back the record and the accept flag. A record is the type, four
// kind and number pairs (source 1, destination 1, source 2, destination 2) and a last value that
// is 1 for one assignment and 128 for two.
class AssignOutput : public InstructionDialogTest {
protected:
    using InstructionDialogTest::InstructionDialogTest;
    // The cases call Set with flags of their own, so the empty set goes back here and the last
    // case's dualCore or expanded does not reach the next test.
    ~AssignOutput() override { Set({}); }
    // The cast is unchecked: call it only in a step that runs while the assignment dialog itself
    // is the one in front.
    static CAssignOutput& Of(CDialog& d) { return static_cast<CAssignOutput&>(d); }
    // Sets the operand's kind and number.
    static void Enter(ScriptedDesktop::Script& s, int operand, int kind, int number) {
        // The resource ids of kind and number alternate, so an operand's controls lie two ids
        // after those of the one before: operand 4 is IDC_INSTR_KIND1 + 6. Renumbering the
        // resources breaks this. Operands count from 1.
        s.Select(IDC_INSTR_KIND1 + 2 * (operand - 1), kind)
            .SetText(IDC_INSTR_NUMBER1 + 2 * (operand - 1), std::to_string(number));
    }

    // As a base class member it is built before the constructor body of GatewayAssignment runs, so
    // it holds the values from before the gateway mode is set.
    KeptStateGroups keptConnection_{g_connection}; // the link kind and database scope the tests set
};

// Each row starts from a record with empty operands, enters operands 1 and 2 and presses OK. The
// boxes shown, the accept flag and, where accepted, the stored record must all fit the row.
TEST_F(AssignOutput, OneAssignmentAcceptOrRefuse) {
    struct Case {
        const char* name;
        int sourceKind, source, destinationKind, destination;
        Flags flags;
        std::vector<const char*> messages; // in order; the last one refuses unless `accepted`
        // Not derivable from the messages: ADF-7 as destination warns and is still accepted, while
        // KByte-7 is refused without any box.
        bool accepted;
    };
    // Several rows sit at the edge of a range: RES_BIT-246 and 254 are taken because only 247..253
    // are reserved, and RMT-51 is the first number a single core refuses.
    const Case cases[] = {
        {"BI-3 into BO-1", kObjBI, 3, kObjBO, 1, {}, {}, true},
        {"into BI-3", kObjADF, 1, kObjBI, 3, {}, {"The output operand 2 can not be analog or binary inputs."}, false},
        {"RMT-55 as source, dual core", kObjRemote, 55, kObjBO, 2, {.dualCore = true}, {}, true},
        {"into RMT-55, dual core", kObjADF, 1, kObjRemote, 55, {.dualCore = true},
         {"The remote point RMT-55 is read-only."}, false},
        {"into RMT-51, single core", kObjADF, 1, kObjRemote, 51, {}, {"Number for remote points\nRMT-1..50"}, false},
        {"into RMT-51, dual core", kObjBO, 1, kObjRemote, 51, {.dualCore = true}, {}, true},
        {"RES_FLT-45, single core", kObjResFlt, 45, kObjBO, 1, {}, {"RES_FLT-1..40"}, false},
        {"RES_FLT-45, remote points active", kObjResFlt, 45, kObjBO, 1, {.expanded = true},
         {"When there are active remote points, the valid RES_FLT are:"}, false},
        {"RES_FLT-45, dual core", kObjResFlt, 45, kObjBO, 1, {.dualCore = true}, {}, true},
        {"into RES_BIT-38", kObjBI, 1, kObjResBit, 38, {}, {"RES_BIT-37..39 are fixed timers"}, false},
        {"into RES_BIT-247", kObjBI, 1, kObjResBit, 247, {}, {"RES_BIT-247..253 are +1, +5, +10"}, false},
        {"into RES_BIT-246", kObjBI, 1, kObjResBit, 246, {}, {}, true},
        {"into RES_BIT-254", kObjBI, 1, kObjResBit, 254, {}, {}, true},
        {"into ADF-7", kObjAI, 2, kObjADF, 7, {}, {"Writing continuously to EEPROM registers"}, true},
        {"into KByte-7", kObjAI, 2, kObjKByte, 7, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.flags);
        // Kind 0 with number 1 is an empty operand. The final 1 opens the dialog with the second
        // assignment off.
        Hand(Block({kTypeOutAssign, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
        for (const char* m : c.messages)
            desktop.AnswerMessageBox(IDOK, m);
        // The last argument is true in the runs whose script leaves the dialog without an accepted
        // OK, so it follows from the row.
        const auto texts = RunDialog<CAssignOutput>(
            IDD_ASSIGN_OUTPUT,
            [&](auto& s) {
                Enter(s, 1, c.sourceKind, c.source);
                Enter(s, 2, c.destinationKind, c.destination);
                s.Click(IDC_INSTR_ACCEPT);
            },
            !c.accepted);
        EXPECT_EQ(g_instructionAccepted, c.accepted ? 1 : 0);
        // Counting the boxes also catches one too many or too few, which the accept flag alone
        // would not show.
        EXPECT_EQ(texts.size(), c.messages.size());
        if (c.accepted) {
            // Only the first two pairs change; the unused second assignment keeps its empty
            // operands and the last value stays 1.
            EXPECT_EQ(Record(), Block({kTypeOutAssign, c.sourceKind, c.source, c.destinationKind,
                                       c.destination, 0, 1, 0, 1, 1}));
        }
    }
}

// Operands 1 to 3 are valid from the start (BI-1 into BO-1, then BI-2), so a refusal can only come
// from operand 4, the one field the script changes.
TEST_F(AssignOutput, TheSecondAssignmentHasItsOwnChecks) {
    struct Case {
        const char* name;
        int kind4, number4;
        Flags flags;
        // Null when no box may appear, which covers accepted rows as well as the silent refusals
        // of NULL and KByte-3.
        const char* message;
        bool accepted;
    };
    const Case cases[] = {
        {"into BO-3", kObjBO, 3, {}, nullptr, true},
        {"into BI-3", kObjBI, 3, {}, "The output operand 2 can not be analog or binary inputs.", false},
        {"into RMT-51", kObjRemote, 51, {}, "Number for remote points\nRMT-1..50 (Or up to 255 for dual core).",
         false},
        {"into RMT-51, dual core", kObjRemote, 51, {.dualCore = true}, nullptr, true},
        {"into NULL", kObjNone, 1, {}, nullptr, false}, // nothing to write into
        {"into KByte-3", kObjKByte, 3, {}, nullptr, false},
        {"into RES_BIT-252", kObjResBit, 252, {}, "RES_BIT-247..253", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.flags);
        // The closing 128 opens the record with the second assignment on, so the script need not
        // tick the box before it fills operand 4.
        Hand(Block({kTypeOutAssign, kObjBI, 1, kObjBO, 1, kObjBI, 2, 0, 1, 128}));
        if (c.message) desktop.AnswerMessageBox(IDOK, c.message);
        const auto texts = RunDialog<CAssignOutput>(
            IDD_ASSIGN_OUTPUT,
            [&](auto& s) {
                Enter(s, 4, c.kind4, c.number4);
                s.Click(IDC_INSTR_ACCEPT);
            },
            !c.accepted);
        EXPECT_EQ(g_instructionAccepted, c.accepted ? 1 : 0);
        EXPECT_EQ(texts.size(), c.message ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(Record(), Block({kTypeOutAssign, kObjBI, 1, kObjBO, 1, kObjBI, 2, c.kind4, c.number4, 128}));
        }
    }
}

// 300 does not fit the single byte a number has in the record. The gateway tests further down show
// larger numbers being stored, with their upper part in the kind byte.
TEST_F(AssignOutput, WithoutTheGatewayANumberIsOneByte) {
    Hand(Block({kTypeOutAssign, kObjResBit, 1, kObjBO, 1, 0, 1, 0, 1, 1}));
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 1 and 255.");
    const auto texts = RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            // Entering, accepting and correcting happen in one step, so the field holds 300 only
            // while OnAccept looks at it.
            s.Do([](CDialog& d) {
                d.SetDlgItemText(IDC_INSTR_NUMBER1, "300");
                Of(d).OnAccept();
                d.SetDlgItemText(IDC_INSTR_NUMBER1, "3"); // so that leaving it says nothing more
            });
        },
        true);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(g_instructionAccepted, 0);
}

// Only the last value of the record goes from 128 to 1. BI-2 into BO-4 stays stored behind it, so
// a change that clears unused operands would fail here.
TEST_F(AssignOutput, UntickingTheSecondAssignmentKeepsItsFields) {
    Hand(Block({kTypeOutAssign, kObjBI, 1, kObjBO, 1, kObjBI, 2, kObjBO, 4, 128}));
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 EXPECT_EQ(Of(d).m_double, 1);
                 EXPECT_TRUE(d.GetDlgItem(IDC_AO_SWAP)->IsWindowEnabled());
             })
                .Check(IDC_AO_DOUBLE, false)
                .Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(Record(), Block({kTypeOutAssign, kObjBI, 1, kObjBO, 1, kObjBI, 2, kObjBO, 4, 1}));
}

// The pairs trade places, so AI-2 into ADF-4 becomes the first assignment and BI-1 into BO-1 the
// second. The scopes belong to the positions and do not move along. ADF-4 as a destination brings
// the EEPROM warning at OK, hence the answer queued beforehand.
TEST_F(AssignOutput, ExchangingSwapsOperandsAndKeepsScopes) {
    Hand(Block({kTypeOutAssign, kObjBI, 1, kObjBO, 1, kObjAI, 2, kObjADF, 4, 128}));
    desktop.AnswerMessageBox(IDOK, "Writing continuously to EEPROM");
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 Of(d).m_scope = {1, 2, 3, 4};
                 // Writes the members into the controls; otherwise a later read of the controls
                 // would replace the scopes just set.
                 d.UpdateData(FALSE);
             })
                .Click(IDC_AO_SWAP)
                .Do([](CDialog& d) {
                    EXPECT_EQ(Of(d).m_scope, (std::array<int, 4>{1, 2, 3, 4}));
                    // rfind with position 0 can match only at the start, so this is a prefix test;
                    // the rest of the text after the bracket is left open.
                    EXPECT_EQ(d.GetDlgItemText(IDC_AO_TEXT1).rfind("AI-2   [", 0), 0u);
                    EXPECT_EQ(d.GetDlgItemText(IDC_AO_TEXT4).rfind("BO-1   [", 0), 0u);
                })
                .Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(Record(), Block({kTypeOutAssign, kObjAI, 2, kObjADF, 4, kObjBI, 1, kObjBO, 1, 128}));
}

// The short name of an analog input follows the language number, while the note beside a RES_BIT
// is the same Spanish text in all six. RES_BIT-23 is described as TIMER-3.
TEST_F(AssignOutput, OperandTextsNameKindsByLanguageAndResBitsByRole) {
    const std::pair<int, const char*> languages[] = {{0, "EA-5   ["}, {2, "EA-5   ["}, {3, "AE-5   ["},
                                                     {4, "IA-5   ["}, {5, "AI-5   ["}, {1, "AI-5   ["}};
    for (const auto& [language, prefix] : languages) {
        SCOPED_TRACE(language);
        g_language = language;
        Hand(Block({kTypeOutAssign, kObjAI, 5, kObjResBit, 23, 0, 1, 0, 1, 1}));
        const std::string expected = prefix;
        RunDialog<CAssignOutput>(
            IDD_ASSIGN_OUTPUT,
            [&](auto& s) {
                s.Do([&](CDialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(IDC_AO_TEXT1).rfind(expected, 0), 0u) << d.GetDlgItemText(IDC_AO_TEXT1);
                    EXPECT_EQ(d.GetDlgItemText(IDC_AO_NOTE2), "Bit de control TIMER-3");
                });
            },
            true);
    }
    // The direct calls below run under language 1 whatever order the table above has.
    g_language = 1;
    // The expected text has an accented letter and so goes through W; the plain ASCII notes below
    // need no conversion.
    EXPECT_EQ(ResBitNote(kObjResBit, 247), W("Bit de en línea como esclavo en COM1"));
    EXPECT_EQ(ResBitNote(kObjResBit, 250), "Bits de resultados LIBRES PARA USUARIO");
    EXPECT_EQ(ResBitNote(kObjResBit, 7), "Bit de control GRUPO_ILUMINACION-7");
    // Notes exist for RES_BIT operands; the same number under another kind gives an empty text.
    EXPECT_EQ(ResBitNote(kObjADF, 7), "");
    EXPECT_EQ(OperandKindText(kObjTimer), "TIMER");
}

class AssignOutputAt24 : public AssignOutput {
protected:
    // Hands 2400 to the constructor inherited from InstructionDialogTest in place of the default
    // the other tests run with.
    AssignOutputAt24() : AssignOutput(2400) {}
};

TEST_F(AssignOutputAt24, TheDoubleAssignmentNeedsItsFirmware) {
    Hand(Block({kTypeOutAssign, kObjBI, 1, kObjBO, 1, 0, 1, 0, 1, 1}));
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            // Ticking the box brings up the version dialog on top. The script has to answer that
            // one first and then return to the assignment dialog, where the tick is gone and
            // operand 3 stays disabled.
            s.Check(IDC_AO_DOUBLE).When(IDD_VERSION_ID).Click(IDOK).When(IDD_ASSIGN_OUTPUT).Do([](CDialog& d) {
                EXPECT_EQ(Of(d).m_double, 0);
                EXPECT_FALSE(d.GetDlgItem(IDC_INSTR_KIND3)->IsWindowEnabled());
            });
        },
        true);
}

// --- the gateway's databases ---

class GatewayAssignment : public AssignOutput {
protected:
    // Both are set before a test opens its dialog. Some tests end with the database mode cleared,
    // but googletest builds a new fixture for each test, so the next one starts with 1 again.
    GatewayAssignment() {
        g_useIp = 1;
        g_gtw7DatabaseMode = 1;
    }
};

TEST_F(GatewayAssignment, StoredOperandsOpenInTheirScopesAndGoBackAsTheyCame) {
    // AO-1005 (COM1 RMT-5) into RES_FLT-1507 (IP RMT-7); then RMT-1003 (COM2) into ADI-1205 (the clock).
    const LogicBlock stored =
        Block({kTypeOutAssign, 0x33, 237, 0x59, 227, 0x3B, 1003 % 256, 0x46, 1205 % 256, 128});
    Hand(stored);
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            s.Do([](CDialog& d) {
                 const CAssignOutput& a = Of(d);
                 EXPECT_EQ(a.m_kind, (OperandKinds4{kObjRemote, kObjRemote, kObjRemote, kObjADI}));
                 EXPECT_EQ(a.m_number, (OperandNumbers4{5, 7, 1003, 205}));
                 EXPECT_EQ(a.m_scope, (std::array<int, 4>{kScopeGtw7Com1, kScopeGtw7Ip, kScopeGtw7Com2, kScopeGtw7}));
                 EXPECT_EQ(d.GetWindowText(), "Transfer instruction GTW7 <--> SPI:TQ");
             }).Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_instructionAccepted, 1);
    // OK must convert back exactly what opening converted, so an untouched record returns byte for
    // byte.
    EXPECT_EQ(Record(), stored);
}

// The setting for scoping warnings silences notes, not this error: the box is expected in both
// rounds. RMT-251 in the second operand's IP scope triggers it.
TEST_F(GatewayAssignment, AScopingErrorAlwaysRefusesAndKeepsTheEntries) {
    for (const bool warnings : {true, false}) {
        SCOPED_TRACE(warnings);
        g_showScopingWarnings = warnings ? 1 : 0;
        Hand(Block({kTypeOutAssign, 0x33, 237, 0x59, 227, 0, 1, 0, 1, 1}));
        desktop.AnswerMessageBox(IDOK, "Scoping error, check your database mappings");
        RunDialog<CAssignOutput>(
            IDD_ASSIGN_OUTPUT,
            [](auto& s) {
                s.SetText(IDC_INSTR_NUMBER2, "251").Click(IDC_INSTR_ACCEPT).Do([](CDialog& d) {
                    // A refused OK must not leave the first operand converted to AO-1005 while the
                    // second is still in the dialog's numbering.
                    EXPECT_EQ(Of(d).m_number[0], 5u) << "RMT-5 stays as entered";
                    EXPECT_EQ(Of(d).m_number[1], 251u);
                });
            },
            true);
        EXPECT_EQ(g_instructionAccepted, 0);
    }
}

TEST_F(GatewayAssignment, EnteredOperandsAreStoredInTheGatewaysNumbers) {
    g_showScopingWarnings = 0; // no scope notes
    Hand(Block({kTypeOutAssign, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            s.Select(IDC_AO_SCOPE1, kScopeGtw7Com2).Do([](CDialog& d) {
                EXPECT_EQ(Of(d).m_kind[0], kObjRemote);
                EXPECT_EQ(Of(d).m_number[0], 1001u);
            });
            // The number comes after the scope, since choosing a scope presets kind and number, as
            // the RMT-1001 above shows, and would overwrite an earlier entry.
            s.SetText(IDC_INSTR_NUMBER1, "3").Select(IDC_AO_SCOPE2, kScopeGtw7);
            Enter(s, 2, kObjAO, 3);
            s.Click(IDC_INSTR_ACCEPT);
        },
        false);
    // The 3 typed under COM2 becomes RMT-1003, stored as 0x3B and 235. AO-3 in the gateway's own
    // scope becomes AO-2003: 2003 / 256 is 7 with 211 left over, so 0x73 and 211.
    EXPECT_EQ(Record(), Block({kTypeOutAssign, 0x3B, 1003 % 256, 0x73, 2003 % 256, 0, 1, 0, 1, 1}));
}

TEST_F(GatewayAssignment, ChoosingTheLocalDatabaseFallsBackToTheGatewaysWithItsNote) {
    Hand(Block({kTypeOutAssign, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
    desktop.AnswerMessageBox(IDOK, "[Source operand #1]\n\nIs trying to use the local TQ database");
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            s.Select(IDC_AO_SCOPE1, kScopeTqDatabase).Do([](CDialog& d) {
                EXPECT_EQ(Of(d).m_kind[0], kObjResFlt);
                EXPECT_EQ(Of(d).m_number[0], 1u);
                EXPECT_EQ(Of(d).m_scope[0], kScopeGtw7);
            });
            // Without "Show remapping action" no note at all.
            s.Check(IDC_AO_SHOW_REMAPPING, false).Select(IDC_AO_SCOPE1, kScopeTqDatabase);
        },
        true);
    // The local database is chosen twice, but the second time with the remapping box unticked, so
    // the count stays at one.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
}

// The record opens as RMT-5 on COM1. With the gateway box off, OK skips the conversion and stores
// that 5 as it stands instead of going back to AO-1005.
TEST_F(GatewayAssignment, UntickingTheBoxStoresTheDialogsNumbering) {
    Hand(Block({kTypeOutAssign, 0x33, 237, 0, 1, 0, 1, 0, 1, 1}));
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT,
        [](auto& s) {
            s.Check(IDC_AO_GATEWAY, false);
            Enter(s, 2, kObjBO, 2);
            s.Click(IDC_INSTR_ACCEPT);
        },
        false);
    EXPECT_EQ(g_gtw7DatabaseMode, 0);
    EXPECT_EQ(Record(), Block({kTypeOutAssign, kObjRemote, 5, kObjBO, 2, 0, 1, 0, 1, 1}));
}

// The warnings setting is kept although the dialog was not accepted, and the next dialog opens
// with it. In emulator mode, opening alone is enough to reset the database mode and show the local
// scope.
TEST_F(GatewayAssignment, TheWarningsBoxOutlivesTheDialogAndTheEmulatorClearsTheMode) {
    Hand(Block({kTypeOutAssign, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
    RunDialog<CAssignOutput>(IDD_ASSIGN_OUTPUT, [](auto& s) { s.Check(IDC_AO_SHOW_WARNINGS, false); }, true);
    EXPECT_EQ(g_showScopingWarnings, 0);
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT, [](auto& s) { s.Do([](CDialog& d) { EXPECT_EQ(Of(d).m_showWarnings, 0); }); }, true);
    g_emulatorMode = 1;
    RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT, [](auto& s) { s.Do([](CDialog& d) { EXPECT_EQ(Of(d).m_scope[0], kScopeTqDatabase); }); },
        true);
    EXPECT_EQ(g_gtw7DatabaseMode, 0);
}

TEST_F(GatewayAssignment, TheScopeNoteAndTheMappingTableLink) {
    Hand(Block({kTypeOutAssign, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
    // The answers are queued in the order of the clicks: first the note, then the complaint of the
    // link that has no document address.
    desktop.AnswerMessageBox(IDOK, "NOTE on GTW7 database scoping:");
    desktop.AnswerMessageBox(IDOK, "No address of the mapping table document is set (GTW7_MAPPING_TABLE.TXT).");
    const auto texts = RunDialog<CAssignOutput>(
        IDD_ASSIGN_OUTPUT, [](auto& s) { s.Click(IDC_AO_SCOPE_NOTE).Click(IDC_AO_MAPPING_LINK); }, true);
    EXPECT_EQ(texts.size(), 2u);
}

// --- the chooser ---

using OutputChooser = InstructionDialogTest;

// A new chooser is made for each run, so m_choice cannot carry over from the one before; after
// Cancel it must be 0.
TEST_F(OutputChooser, EachButtonNamesItsInstruction) {
    for (const auto& [button, choice] : {std::pair{IDC_CHOOSE_SINGLE_DOUBLE, 1}, {IDC_CHOOSE_MULTI_TRANSFER, 2}}) {
        desktop.When(IDD_OUTPUT_CHOOSER).Click(button);
        CSelectOutputAssignment chooser;
        EXPECT_EQ(chooser.DoModal(), IDOK);
        EXPECT_EQ(chooser.m_choice, choice);
    }
    desktop.When(IDD_OUTPUT_CHOOSER).Click(IDCANCEL);
    CSelectOutputAssignment chooser;
    chooser.DoModal();
    EXPECT_EQ(chooser.m_choice, 0);
}

TEST_F(OutputChooser, PicturesScaleWithTheZoom) {
    RegisterPlcPictures();
    // Both buttons write to the same entry, so the final comparison uses the width of the
    // multi-transfer button at each zoom.
    std::array<int, 2> widths{};
    const float zooms[] = {1.0f, 2.0f};
    for (std::size_t z = 0; z < 2; ++z) {
        g_zoomFactor = zooms[z];
        desktop.When(IDD_OUTPUT_CHOOSER).Click(IDCANCEL);
        CSelectOutputAssignment chooser;
        chooser.DoModal();
        for (const auto& [button, bitmap] :
             {std::pair{IDC_CHOOSE_SINGLE_DOUBLE, IDB_CHOOSER_SINGLE_DOUBLE}, {IDC_CHOOSE_MULTI_TRANSFER, IDB_PLC_MULTI_TRANSFER}}) {
            const PaintRecord* paint = desktop.LastPaint(IDD_OUTPUT_CHOOSER, button);
            ASSERT_NE(paint, nullptr);
            const auto blits = paint->canvas.All<BitmapOp>();
            // Must stop the test here, because back() on an empty list is undefined.
            ASSERT_FALSE(blits.empty());
            EXPECT_EQ(blits.back().resourceId, bitmap);
            EXPECT_EQ(blits.back().source, (CanvasRect{0, 0, 200, 100}));
            const CanvasRect at = blits.back().destination;
            widths[z] = at.right - at.left;
            // The block starts 8 of its 200 units in from the button's left edge.
            EXPECT_NEAR(static_cast<double>(at.left) / widths[z], 8.0 / 200.0, 0.01);
        }
    }
    // The zoom is a global, so it goes back to 1 for the tests that follow.
    g_zoomFactor = 1.0f;
    EXPECT_GT(widths[0], 0);
    EXPECT_NEAR(static_cast<double>(widths[0]) / widths[1], 2.0, 0.1) << "twice the zoom, half the picture";
}

} // namespace
