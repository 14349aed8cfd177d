// The words of one reserved-word chain as tries, so that all words of a chain that match at a
// position are found in one walk along the text. Built by the scan tables; only the
// highlighting engine includes this header.
#pragma once

#include "winapi/base/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The words of one chain from their second character on; each word's end node lists the
// word's position in the chain, so the chain order decides between words that match.
// Nodes are numbered breadth first, so the children of a node are consecutive.
struct WordTrie {
    struct Node {
        std::uint64_t Labels = 0;      // the labels of up to eight children, in child order
        std::uint32_t FirstChild = 0;  // the number of the first child
        std::int32_t Direct = -1;      // a node with more children: its row in DirectChildren
        std::uint32_t FirstEnd = 0;    // its words: Ends[FirstEnd .. FirstEnd + EndCount)
        std::uint32_t EndCount = 0;
        std::uint16_t ChildCount = 0;
    };
    std::vector<Node> Nodes;  // node 0 is the root (the first character)
    std::vector<std::uint32_t> Ends;  // chain positions
    std::vector<std::array<std::uint32_t, 256>> DirectChildren;
    // A quick test of the first four characters of the text: ShortEnds has bit x1 * 256 + x2
    // when a word ends after x1 or after x1 x2; Prefixes has the hashed bit of each x1 x2 x3
    // after which a word ends and of each x1 x2 x3 x4 that leads to a node. When none of the
    // three bits is set the walk passes no end.
    std::vector<std::uint64_t> ShortEnds;  // 65536 bits
    std::vector<std::uint64_t> Prefixes;   // kPrefixBits bits
    static constexpr unsigned kPrefixBits = 1u << 16;

    static unsigned EndBit(unsigned x1, unsigned x2, unsigned x3)
    {
        return ((0x80000000u | x1 << 16 | x2 << 8 | x3) * 0x9E3779B1u) >> 16;
    }
    static unsigned PrefixBit(unsigned x1, unsigned x2, unsigned x3, unsigned x4)
    {
        return ((x1 << 24 | x2 << 16 | x3 << 8 | x4) * 0x9E3779B1u) >> 16;
    }
    static bool Has(const std::vector<std::uint64_t>& bits, unsigned bit) { return (bits[bit >> 6] >> (bit & 63)) & 1; }

    bool Empty() const { return Ends.empty(); }

    // Whether the walk from the root along the text passes a node that ends some word.
    bool WalkPassesAnEnd(const unsigned char* text) const
    {
        unsigned x1 = text[0], x2 = x1 ? text[1] : 0, x3 = x2 ? text[2] : 0;
        if (x3 && !Nodes[0].EndCount) {
            unsigned x4 = text[3];
            if (!Has(ShortEnds, x1 << 8 | x2) && !Has(Prefixes, EndBit(x1, x2, x3)) &&
                !Has(Prefixes, PrefixBit(x1, x2, x3, x4)))
                return false;
        }
        const Node* nodes = Nodes.data();
        for (std::uint32_t node = 0;;) {
            if (nodes[node].EndCount)
                return true;
            unsigned char x = *text++;
            if (!x || !(node = Child(node, x)))
                return false;
        }
    }

    // 0 when there is no such child (the root is nobody's child).
    std::uint32_t Child(std::uint32_t node, BYTE label) const
    {
        const Node& n = Nodes[node];
        if (n.Direct >= 0)
            return DirectChildren[static_cast<size_t>(n.Direct)][label];
        // The byte of Labels equal to label, found eight at a time: the lowest zero byte of
        // the difference is exact.
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        std::uint64_t v = n.Labels ^ (ones * label);
        std::uint64_t zero = (v - ones) & ~v & highs;
        if (!zero)
            return 0;
        unsigned k = static_cast<unsigned>(__builtin_ctzll(zero)) >> 3;
        return k < n.ChildCount ? n.FirstChild + k : 0;
    }
};

struct ChainTries {
    WordTrie Exact;   // words of case-sensitive lists
    WordTrie Folded;  // words of other lists, matched up to case partners
};

// Collects words one by one, then lays them out as a WordTrie.
class WordTrieBuilder {
public:
    WordTrieBuilder();
    ~WordTrieBuilder();
    // A word of length characters (at least 1) at chainPosition in its chain.
    void Add(const char* word, BYTE length, std::uint32_t chainPosition);
    WordTrie Finish() const;

private:
    struct TempNode;
    std::vector<TempNode> nodes_;
};
