// Singly linked lists of nodes with a `number` and a `next`: finding and unlinking by number.
#pragma once

namespace txl {

template <typename Node>
Node* FindNumbered(Node* head, long number)
{
    for (Node* node = head; node; node = node->next)
        if (node->number == number)
            return node;
    return nullptr;
}

// Takes the node with that number out of the list; null when there is none.
template <typename Node>
Node* UnlinkNumbered(Node** head, long number)
{
    for (Node** link = head; *link; link = &(*link)->next) {
        if ((*link)->number != number)
            continue;
        Node* node = *link;
        *link = node->next;
        return node;
    }
    return nullptr;
}

} // namespace txl
