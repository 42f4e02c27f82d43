/*
 * Translates Qt key events into the virtual key codes and shift states that the command tables are
 * written in. VirtualKeyOf tries the keypad, then letters and digits, then function keys, then the
 * named-key table and finally the symbol table, and returns 0 when nothing matches. ShiftStateOf
 * turns Qt modifiers into the shift bits that go with the key. IsModifierKey lets callers pass
 * over presses of Shift, Ctrl, Alt and the lock keys themselves.
 */
#include "entryfields/core/key_codes.h"

#include "entryfields/core/command_tables.h"

namespace mobrivex {

namespace {

// One row of a translation table. Several Qt keys may share a vk, as Backtab and Tab both give
// VK_TAB, and Shift is carried separately by ShiftStateOf.
struct KeyPair {
    int qt;
    int vk;
};

// Keys with a code of their own, whatever the layout.
constexpr KeyPair NamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},       {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},        {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},         {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Menu, VK_APPS},       {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
};

// Punctuation and the US layout's shifted symbols, by the key they sit on.
constexpr KeyPair SymbolKeys[] = {
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Consulted only under the keypad modifier, so the same Qt key can give another code here:
// Key_Asterisk is VK_MULTIPLY on the keypad but '8' through SymbolKeys. Period and comma both give
// VK_DECIMAL.
constexpr KeyPair KeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

// Scans the table from the top, so the first row with the Qt key wins; 0 means the table has no
// row for it.
template <std::size_t N> int lookUp(const KeyPair (&pairs)[N], int qtKey) {
    for (const KeyPair& p : pairs) {
        if (p.qt == qtKey)
            return p.vk;
    }
    return 0;
}

} // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        // Keypad digits run in the same order in both codings, so keypad 7 gives VK_NUMPAD0 + 7 =
        // 103.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + (qtKey - Qt::Key_0);
        // A keypad key missing from KeypadKeys, such as Enter, falls through to the ordinary
        // lookups below.
        if (const int vk = lookUp(KeypadKeys, qtKey))
            return vk;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as the characters
    // F1 to F24 run in the same order in both codings, so Key_F5 gives VK_F1 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    if (const int vk = lookUp(NamedKeys, qtKey))
        return vk;
    return lookUp(SymbolKeys, qtKey);
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    // Keypad and Meta modifiers add no bit; only Shift, Ctrl and Alt reach the command tables.
    int shift = ShiftNone;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ShiftCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ShiftAlt;
    return shift;
}

bool IsModifierKey(int virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        // The range VK_LSHIFT to VK_RMENU, 160 to 165, also takes in the codes 161 to 164 between
        // them.
        return virtualKey >= VK_LSHIFT && virtualKey <= VK_RMENU;
    }
}

} // namespace mobrivex
