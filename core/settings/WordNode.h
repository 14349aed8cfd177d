// WordNode: a singly linked list of strings. Each node and its string belong to the list;
// histories, ignored words and string parameters are such lists. Nodes and texts are heap
// blocks (texts made with StrNewOrNil), so a list may be built and freed in different places.
#pragma once

#include "winapi/base/Types.h"

struct WordNode {
    LPSTR Text = nullptr;  // null allowed
    WordNode* Next = nullptr;
};

// A new node owning a copy of text (null stays null); null when the heap is exhausted.
WordNode* NewWordNode(LPCSTR text, WordNode* next = nullptr);
// A deep copy in the same order, each text duplicated; null for an empty list. When the heap
// runs out half way, the partial copy is freed and the result is null.
WordNode* CopyWordNodes(const WordNode* list);
// Frees every node and its text and sets the list to null.
void FreeWordNodes(WordNode*& list);
