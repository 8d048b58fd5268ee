// What of each face a later face draws again. A face's outline and corner marks come after its
// fill; where a face drawn later puts the same pixels down once more, the earlier ones need not
// be drawn at all, and the picture is the same.
#pragma once

#include "drawing/TCanvas.h"

#include <array>
#include <cstdint>
#include <vector>

class TDrawnOver {
public:
    // For faces[0..faceCount-1], whose corners are vertex indices below vertexCount (any other
    // index is never taken as shared), drawn in the order given. Kept from one redraw to the next:
    // which corners share a vertex or an edge is found again only when the faces change.
    void Find(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount,
              const std::int32_t* order);

    // The lines of face f's edges drawn again later (edge k from corner k to the next), and its
    // marks (bit k for corner k's). A mark is drawn again by a later mark of the same vertex, a line
    // by a later line along the same edge, whose ends are marked later too.
    TEdgesDrawnAgain Lines(std::int32_t f) const
    {
        return TEdgesDrawnAgain{sameWay_[std::size_t(f)], backwards_[std::size_t(f)]};
    }
    std::uint8_t Marks(std::int32_t f) const { return marks_[std::size_t(f)]; }

private:
    // Where each corner of a face looks up what later corners drew: its vertex's slot and the slot
    // of its edge to the next corner, or a slot of its own where the corner is no vertex or the
    // edge is none (the next corner the same vertex); bit k of upwards set where edge k runs from
    // its lower vertex.
    struct CornerSlots {
        std::array<std::int32_t, 4> vertex, edge;
        std::uint8_t upwards;
    };

    bool SameFaces(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount) const;
    void FindSlots(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount);
    void FindDrawnAgain(std::int32_t faceCount, const std::int32_t* order);

    // The faces the slots were found for.
    std::int32_t vertexCount_ = -1;
    std::vector<std::array<std::int32_t, 4>> faces_;
    std::vector<CornerSlots> slots_;

    // Per redraw, going from the last face drawn back to the first: whether a vertex's mark was
    // drawn, and which ways an edge's line was walked (1 downwards, 2 upwards), by the corners so
    // far; and what of each face is drawn again.
    std::vector<std::uint8_t> markedLater_, walkedLater_;
    std::vector<std::uint8_t> sameWay_, backwards_, marks_;
};
