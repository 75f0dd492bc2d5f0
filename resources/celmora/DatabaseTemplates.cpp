/*
 * Builds the templates of the object viewer and the multi-block query, and holds the item texts of
 * their type and region lists. The three lists are static locals, made on the first call and
 * returned by reference. The region list is derived from the object type list by position, so the
 * order of the items there is a rule that both depend on.
 */
#include "resources/celmora/DatabaseTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// Output pane used by both dialogs. It is read-only, so its text comes from code, though the user
// can still select and copy it.
ControlTemplate MultiLine(int id, int row, int col, int width, int height) {
    return {id, ControlKind::Edit, "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, row, col, width, height};
}

DialogTemplate TqDbApiTemplate() {
    Controls c;
    c.push_back(Static(IDC_API_TYPE_LABEL, "Object type", 1, 1, 56));
    c.push_back(Combo(IDC_API_TYPE, 3, 1, 56));
    c.push_back(Static(IDC_API_NUMBER_LABEL, "Object number (1..255)", 5, 1, 40));
    c.push_back(Button(IDC_API_PREVIOUS, "<<", 7, 1, 5));
    c.push_back(Edit(IDC_API_NUMBER, 7, 7, 8, ES_NUMBER));
    c.push_back(Button(IDC_API_NEXT, ">>", 7, 16, 5));
    c.push_back(Radio(IDC_API_CONFIGURATION, "Configuration", 7, 24, 16, true));
    c.push_back(Radio(IDC_API_VALUE, "Value", 7, 41, 10));
    c.push_back(Button(IDC_API_READ, "Read", 7, 52, 10, BS_DEFPUSHBUTTON));
    c.push_back(Static(IDC_API_CONTROLLER, "", 9, 1, 60));
    c.push_back(MultiLine(IDC_API_RESULT, 11, 1, 80, 30));
    c.push_back(Check(IDC_API_ALL_TYPES, "Include all types", 42, 1, 20));
    c.push_back(Check(IDC_API_MANUAL_RANGE, "Manual range", 42, 22, 16));
    // Both range edits start disabled and take no input until code enables them.
    c.push_back(Edit(IDC_API_RANGE_FROM, 42, 39, 7, ES_NUMBER | WS_DISABLED));
    c.push_back(Edit(IDC_API_RANGE_TO, 42, 47, 7, ES_NUMBER | WS_DISABLED));
    c.push_back(Button(IDC_API_REPORT, "Generate report", 44, 1, 20));
    c.push_back(Progress(IDC_API_PROGRESS, 44, 22, 40));
    c.push_back(Button(IDC_API_SCOPE_NOTE, "GTW7 scope (?)", 46, 1, 20));
    c.push_back(Button(IDCANCEL, "Cancel", 46, 69, 12));
    return {IDD_TQ_DB_API, "TQ database API viewer", std::move(c)};
}

DialogTemplate TqDdxTemplate() {
    Controls c;
    c.push_back(Static(IDC_DDX_BLOCKS_LABEL, "Number of blocks", 1, 1, 18));
    c.push_back(Combo(IDC_DDX_BLOCKS, 1, 20, 6));
    c.push_back(Button(IDC_DDX_TEST, "Test", 1, 30, 10));
    c.push_back(Button(IDC_DDX_ON_LINE, "On line", 1, 41, 10, WS_DISABLED));
    c.push_back(Static(IDC_DDX_CONTROLLER, "", 1, 54, 26));
    // The three column headings take the ids 1227 to 1229, directly before the block labels, which
    // begin at 1230; a fourth heading would collide with "Block 1".
    c.push_back(Static(IDC_DDX_HEAD_FIRST, "Region", 3, 10, 44));
    c.push_back(Static(IDC_DDX_HEAD_FIRST + 1, "Start", 3, 56, 8));
    c.push_back(Static(IDC_DDX_HEAD_FIRST + 2, "Quantity", 3, 66, 10));
    // One row of controls per block. Each id is the first of its family plus b, so block 3 (b = 2)
    // has region 1205, start 1209 and quantity 1213. The families lie four apart: a fifth block
    // would give its region combo the id 1207, which is the first start edit.
    for (int b = 0; b < 4; ++b) {
        // Gives rows 5, 7, 9 and 11, between the headings on row 3 and the check boxes on row 14.
        const int row = 5 + 2 * b;
        c.push_back(Static(IDC_DDX_BLOCK_LABEL_FIRST + b, "Block " + std::to_string(b + 1), row, 1, 8));
        c.push_back(Combo(IDC_DDX_REGION_FIRST + b, row, 10, 44));
        c.push_back(Edit(IDC_DDX_START_FIRST + b, row, 56, 8, ES_NUMBER));
        c.push_back(Edit(IDC_DDX_QUANTITY_FIRST + b, row, 66, 6, ES_NUMBER));
    }
    c.push_back(Check(IDC_DDX_LOG, "Log read data to file", 14, 1, 26));
    c.push_back(Check(IDC_DDX_SHOW_ENCODING, "Show encoding of TX and RX buffer", 14, 28, 36));
    c.push_back(Check(IDC_DDX_FLOAT24, "Use reduced resolution 24 bit floats", 16, 1, 36));
    c.push_back(Check(IDC_DDX_ONE_SECOND, "1 sec capture", 16, 38, 16));
    c.push_back(Gateway(16, 56));
    c.push_back(Button(IDC_DDX_SAVE, "Save to disk", 18, 1, 18));
    c.push_back(Button(IDC_DDX_RESTORE, "Restore from disk", 18, 20, 18));
    c.push_back(Button(IDC_DDX_OPEN_LOG, "Open log file", 20, 1, 18));
    c.push_back(Button(IDC_DDX_OPEN_CSV, "Open CSV file", 20, 20, 18));
    c.push_back(Button(IDC_DDX_CLEAR_LOG, "Clear log", 20, 39, 18));
    c.push_back(Button(IDC_DDX_CLEAR_CSV, "Clear CSV", 20, 58, 18));
    c.push_back(MultiLine(IDC_DDX_ENCODING, 23, 1, 80, 8));
    c.push_back(MultiLine(IDC_DDX_DECODING, 32, 1, 80, 14));
    c.push_back(Button(IDCANCEL, "Cancel", 47, 68, 12));
    return {IDD_TQ_DDX, "TQ database Dynamic Data eXchange Query", std::move(c)};
}

} // namespace

// The position of an item matters as much as its text: "NULL" is 0, RES-FLT is 9 and RMT is 11.
// DdxRegionItems overwrites the last two by index, so an item inserted before them would make it
// replace the wrong lines.
const std::vector<std::string>& ObjectTypeItems() {
    static const std::vector<std::string> items = {
        "NULL",
        "EA/AI/EA_____EntAnl/AnlgInp/EntAnl. (1..40)  <--[a]",
        "EB/BI/EB_____EntBin/BinInp/EntBin.   (1..40)  <--[d]",
        "SA/AO/SA____SalAnl/AnlOut/SorAnl.   (1..10)      [a]-->",
        "SB/BO/SB____SalBin/Bin/Out/SorBin. (1..60)      [d]-->",
        "ADF_________EE-Float 32 bit  (1..100)",
        "ADI_________ EE-Word 16 bit (1..100)",
        "ADB_________EE-Byte 8 bit    (1..100)",
        "RES-BIT_____RAM-Result. bit (1..255)",
        "RES-FLT_____RAM-Result. float (1..255)",
        "TIMER______Timer (1..16)",
        "RMT________PunRem/RemPnt/PoiElo. (1..255)"};
    return items;
}

// A separate literal list with the same twelve items in the same order as ObjectTypeItems; just
// the ranges at index 9 and 11 differ. A change of wording or order in one list has to be made in
// the other too.
const std::vector<std::string>& ControllerObjectTypeItems() {
    static const std::vector<std::string> items = {
        "NULL",
        "EA/AI/EA_____EntAnl/AnlgInp/EntAnl. (1..40)  <--[a]",
        "EB/BI/EB_____EntBin/BinInp/EntBin.   (1..40)  <--[d]",
        "SA/AO/SA____SalAnl/AnlOut/SorAnl.   (1..10)      [a]-->",
        "SB/BO/SB____SalBin/Bin/Out/SorBin. (1..60)      [d]-->",
        "ADF_________EE-Float 32 bit  (1..100)",
        "ADI_________ EE-Word 16 bit (1..100)",
        "ADB_________EE-Byte 8 bit    (1..100)",
        "RES-BIT_____RAM-Result. bit (1..255)",
        "RES-FLT_____RAM-Result. float (1..40)",
        "TIMER______Timer (1..16)",
        "RMT________PunRem/RemPnt/PoiElo. (1..50)"};
    return items;
}

const std::vector<std::string>& DdxRegionItems() {
    static const std::vector<std::string> items = [] {
        // Works on a copy, so the narrower ranges set below do not reach the shared list that
        // ObjectTypeItems returns.
        std::vector<std::string> regions = ObjectTypeItems();
        regions[9] = "RES-FLT_____RAM-Result. float (1..40)";
        regions[11] = "RMT________PunRem/RemPnt/PoiElo. (1..50)";
        // Lands at index 12, right after the copied 0 to 11. The three placeholders then fill the
        // list up to 16 entries, so an index of 13 to 15 still finds an item.
        regions.push_back("K_BYTE+1___Val. K = (0..254) + 1");
        // Regions 13 to 15 have no data; a settings file may still name them.
        for (const char* unnamed : {"???x", "???y", "???z"})
            regions.push_back(unnamed);
        return regions;
    }();
    return items;
}

void RegisterDatabaseTemplates() {
    RegisterDialogTemplates({
        TqDbApiTemplate(),
        TqDdxTemplate(),
    });
}
