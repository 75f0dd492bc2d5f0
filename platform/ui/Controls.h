#pragma once
// The typed control classes. Each is a view onto a control of a running dialog:
// GetDlgItem hands out one of the control's own type, and DDX_Control binds a
// dialog's member to it. Operations follow the framework's, including which of
// them notify the dialog (see Dialog.h).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

class CBitmap;

// Pictures: static text or a picture frame showing a bitmap resource.
class CStatic : public CWnd {
public:
    int SetBitmap(int resourceId); // returns the previous one (0 for none)
    int SetBitmap(const CBitmap& bitmap);
    int GetBitmap() const;
};

class CButton : public CWnd {
public:
    void SetCheck(int check); // sends nothing
    int GetCheck() const;
};

class CEdit : public CWnd {
public:
    // The limit applies to what the user types and to ReplaceSel, not to SetWindowText.
    void SetLimitText(UINT maxChars); // 0 means the largest limit
    void LimitText(int maxChars = 0) { SetLimitText(static_cast<UINT>(maxChars)); }
    UINT GetLimitText() const;
    void SetSel(int start, int end, BOOL noScroll = FALSE); // (0, -1) selects all, start -1 none
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const std::string& text, BOOL canUndo = FALSE); // sends EN_CHANGE
    void SetReadOnly(BOOL readOnly = TRUE);
    // Lines are separated by "\r\n" (or "\n") in a multi-line edit.
    int GetLineCount() const;
    int GetLine(int index, std::string& text) const;
    int GetFirstVisibleLine() const;
    void LineScroll(int lines, int chars = 0);
};

namespace ui {

// Combo boxes and list boxes share their item list behaviour; the error value is
// CB_ERR or LB_ERR (both -1). Searches ignore case; a sorted box (CBS_SORT,
// LBS_SORT) keeps AddString's items in order.
class ListControl : public CWnd {
public:
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text); // -1 appends
    int DeleteString(UINT index);                         // returns the items left
    void ResetContent();
    int GetCount() const;
    int SetCurSel(int index); // sends nothing; -1 clears the selection
    int GetCurSel() const;
    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& prefix); // prefix match, as the framework
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;

protected:
    int ItemText(int index, std::string& text) const;
};

} // namespace ui

class CComboBox : public ui::ListControl {
public:
    int GetLBText(int index, std::string& text) const { return ItemText(index, text); }
    std::string GetLBText(int index) const;
    int GetLBTextLen(int index) const;
};

class CListBox : public ui::ListControl {
public:
    int GetText(int index, std::string& text) const { return ItemText(index, text); }
    std::string GetText(int index) const;
    int GetTextLen(int index) const;
};

// Default range 0..100 and step 10; the position always stays inside the range.
class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos); // returns the previous position
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt(); // past the upper end it starts over at the lower end
};

// Images of resource ids, as a tree shows them.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

class CImageList {
public:
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    int Add(int resourceId); // returns the image's index
    int GetImageCount() const { return static_cast<int>(images_.size()); }
    int GetImageResource(int index) const; // 0 when out of range
    BOOL DeleteImageList();
    int Width() const { return cx_; }
    int Height() const { return cy_; }

private:
    std::vector<int> images_;
    int cx_ = 16;
    int cy_ = 16;
};

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_CARET = 0x0009;
constexpr int TVSIL_NORMAL = 0;
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = TVC_UNKNOWN;
    TVITEM itemOld;
    TVITEM itemNew;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// Selecting an item (SelectItem or the user) sends TVN_SELCHANGED; a click sends
// NM_CLICK before the selection moves, as the tree control does.
class CTreeCtrl : public CWnd {
public:
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM item);
    std::string GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const std::string& text);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL IsExpanded(HTREEITEM item) const;
    BOOL ItemHasChildren(HTREEITEM item) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    CImageList* SetImageList(CImageList* imageList, int type = TVSIL_NORMAL);
    CImageList* GetImageList(int type = TVSIL_NORMAL) const;
};

// Four fields of 0..255, each of which may be blank.
class CIPAddressCtrl : public CWnd {
public:
    void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3);
    void SetAddress(DWORD address);                               // f0 in the high byte
    int GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const; // returns the non-blank fields
    int GetAddress(DWORD& address) const;
    void ClearAddress();
    BOOL IsBlank() const;
};

struct LITEM {
    UINT mask = 0;
    int iLink = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char szID[48] = {};
    char szUrl[2084] = {};
};

struct NMLINK {
    NMHDR hdr;
    LITEM item;
};
using PNMLINK = NMLINK*;

// Text with one address. The text may carry the address as <a href="...">text</a>;
// GetWindowText gives the text without the markup. A click sends NM_CLICK (NMLINK).
class CLinkCtrl : public CWnd {
public:
    BOOL SetItemUrl(int item, const std::string& url);
    BOOL GetItemUrl(int item, std::string& url) const;
};
