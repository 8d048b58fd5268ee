#include "view/DrawnOver.h"

#include <algorithm>
#include <cstring>

namespace {

static_assert(sizeof(std::array<std::int32_t, 4>) == sizeof(std::int32_t[4]));

// An edge found so far from its lower vertex: the other vertex and the next edge from the same one.
struct EdgeFromLower {
    std::int32_t upper;
    std::int32_t next;
};

}  // namespace

void TDrawnOver::Find(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount,
                      const std::int32_t* order)
{
    faceCount = std::max(faceCount, 0);
    if (!SameFaces(faces, faceCount, vertexCount))
        FindSlots(faces, faceCount, vertexCount);
    FindDrawnAgain(faceCount, order);
}

bool TDrawnOver::SameFaces(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount) const
{
    return vertexCount == vertexCount_ && std::size_t(faceCount) == faces_.size() &&
           (faces_.empty() || std::memcmp(faces_.data(), faces, faces_.size() * sizeof faces_[0]) == 0);
}

// Numbers the edges: two corners joined by faces, whichever way round, are one edge.
void TDrawnOver::FindSlots(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount)
{
    const auto count = std::size_t(faceCount);
    vertexCount_ = vertexCount;
    faces_.resize(count);
    if (count > 0)
        std::memcpy(faces_.data(), faces, count * sizeof faces_[0]);
    slots_.resize(count);
    const auto live = [vertexCount](std::int32_t v) { return v >= 0 && v < vertexCount; };
    std::int32_t vertexSlots = std::max(vertexCount, 0);
    std::vector<std::int32_t> firstFromLower(std::size_t(vertexSlots), -1);
    std::vector<EdgeFromLower> edges;
    std::vector<std::int32_t*> edgesOfNone;  // given slots of their own once the edges are counted
    for (std::size_t f = 0; f < count; ++f) {
        CornerSlots& at = slots_[f];
        at.upwards = 0;
        for (int k = 0; k < 4; ++k) {
            const std::int32_t from = faces[f][k], to = faces[f][(k + 1) % 4];
            at.vertex[k] = live(from) ? from : vertexSlots++;
            if (!live(from) || !live(to) || from == to) {
                edgesOfNone.push_back(&at.edge[k]);
                continue;
            }
            const std::int32_t lower = std::min(from, to), upper = std::max(from, to);
            std::int32_t edge = firstFromLower[std::size_t(lower)];
            while (edge >= 0 && edges[std::size_t(edge)].upper != upper)
                edge = edges[std::size_t(edge)].next;
            if (edge < 0) {
                edge = static_cast<std::int32_t>(edges.size());
                edges.push_back(EdgeFromLower{upper, firstFromLower[std::size_t(lower)]});
                firstFromLower[std::size_t(lower)] = edge;
            }
            at.edge[k] = edge;
            at.upwards |= std::uint8_t(from < to) << k;
        }
    }
    std::int32_t edgeSlots = static_cast<std::int32_t>(edges.size());
    for (std::int32_t* edge : edgesOfNone)
        *edge = edgeSlots++;
    markedLater_.resize(std::size_t(vertexSlots));
    walkedLater_.resize(std::size_t(edgeSlots));
}

// From the last face drawn back to the first, and within a face from its last corner back: a mark
// is drawn again where a later corner marked its vertex, a line where a later corner walked its
// edge.
void TDrawnOver::FindDrawnAgain(std::int32_t faceCount, const std::int32_t* order)
{
    sameWay_.resize(std::size_t(faceCount));
    backwards_.resize(std::size_t(faceCount));
    marks_.resize(std::size_t(faceCount));
    std::fill(markedLater_.begin(), markedLater_.end(), 0);
    std::fill(walkedLater_.begin(), walkedLater_.end(), 0);
    std::uint8_t* const markedLater = markedLater_.data();
    std::uint8_t* const walkedLater = walkedLater_.data();
    for (std::int32_t i = faceCount - 1; i >= 0; --i) {
        const std::int32_t f = order[i];
        const CornerSlots at = slots_[std::size_t(f)];  // read before the bytes below are written
        unsigned same = 0, back = 0, marked = 0;
        for (int k = 3; k >= 0; --k) {
            const unsigned way = 1u << (at.upwards >> k & 1), later = walkedLater[at.edge[k]];
            same |= unsigned((later & way) != 0) << k;
            back |= unsigned((later & ~way) != 0) << k;
            walkedLater[at.edge[k]] = std::uint8_t(later | way);
            marked |= unsigned(markedLater[at.vertex[k]]) << k;
            markedLater[at.vertex[k]] = 1;
        }
        sameWay_[std::size_t(f)] = std::uint8_t(same);
        backwards_[std::size_t(f)] = std::uint8_t(back);
        marks_[std::size_t(f)] = std::uint8_t(marked);
    }
}
