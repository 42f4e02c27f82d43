#pragma once

#include <Qt>

namespace mobrivex {

// The key codes the command tables are written in (the old platform's
// virtual keys: letters and digits are their upper-case characters).
enum FldVirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_CLEAR = 12,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_APPS = 93,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F2 = 113,
    VK_F24 = 135,
    VK_NUMLOCK = 144,
    VK_SCROLL = 145,
    VK_LSHIFT = 160,
    VK_RMENU = 165,
    VK_OEM_1 = 186,
    VK_OEM_PLUS = 187,
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191,
    VK_OEM_3 = 192,
    VK_OEM_4 = 219,
    VK_OEM_5 = 220,
    VK_OEM_6 = 221,
    VK_OEM_7 = 222,
};

// The key code of a Qt key (keypad keys by the keypad modifier; shifted
// symbols of the US layout by their unshifted key); 0 when it has none.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// 2 Shift + 4 Ctrl + 8 Alt.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
// Shift, Ctrl, Alt and the lock keys.
bool IsModifierKey(int virtualKey);
// The button that selects: Qt reports it as the left one even when the user
// has swapped the buttons.
constexpr Qt::MouseButton PrimaryMouseButton() {
    return Qt::LeftButton;
}

} // namespace mobrivex
