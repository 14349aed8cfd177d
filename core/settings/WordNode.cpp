/*
 * Builds, copies and frees linked lists of strings whose nodes are raw heap blocks, constructed
 * and destroyed by hand.
 */
#include "core/settings/WordNode.h"

#include "core/text/StringUtils.h"
#include "winapi/kernel/Heap.h"

#include <new>

WordNode* NewWordNode(LPCSTR text, WordNode* next)
{
    void* block = AllocateBlock(sizeof(WordNode));
    if (!block)
        return nullptr;
    LPSTR copy = nullptr;
    // A failed text copy gives the node's block back, so the caller gets a whole node or null.
    if (text && !(copy = StrNewOrNil(text))) {
        FreeBlock(block);
        return nullptr;
    }
    return new (block) WordNode{copy, next};
}

WordNode* CopyWordNodes(const WordNode* list)
{
    WordNode* head = nullptr;
    // Points at the link to fill next, so the first node needs no special case.
    WordNode** tail = &head;
    for (; list; list = list->Next) {
        *tail = NewWordNode(list->Text);
        if (!*tail) {
            FreeWordNodes(head);
            return nullptr;
        }
        tail = &(*tail)->Next;
    }
    return head;
}

void FreeWordNodes(WordNode*& list)
{
    while (list) {
        WordNode* next = list->Next;
        FreeStr(list->Text);
        list->~WordNode();
        FreeBlock(list);
        list = next;
    }
}
