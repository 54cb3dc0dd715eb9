// The machine-model trees of the tests as text.
#pragma once
#include <functional>
#include <string>

#include "tree_ctrl_ex.h"
#include "plat_text.h"

// The tree as indented lines: two blanks a level, "[x] " before a ticked item, the item's
// text and its component id.
inline std::string vmTreeText(const CTreeCtrl& tree)
{
    std::string text;
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            text += std::string(static_cast<size_t>(2 * depth), ' ') + (tree.GetCheck(item) ? "[x] " : "") +
                    platToUtf8(tree.GetItemText(item)) + " #" + std::to_string(tree.GetItemData(item)) + "\n";
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return text;
}
