/*
 * Holds a DXF document's layers, blocks and header. Figures live in the document's children,
 * layers among them, and blocks keep their own entries. Each entry owns its figure through a
 * unique_ptr, so copying a block clones every figure rather than sharing it.
 */
#include "cad/Document.h"

namespace fe::cad {

void Block::Reset()
{
    // Only the name, base point and entries are cleared; layerName, flags and externalPath keep
    // their values.
    name.clear();
    basePoint = Point3();
    entries.clear();
}

std::unique_ptr<Block> Block::Clone() const
{
    auto copy = std::make_unique<Block>();
    copy->layerName = layerName;
    copy->name = name;
    copy->basePoint = basePoint;
    copy->flags = flags;
    copy->externalPath = externalPath;
    copy->entries.reserve(entries.size());
    for (const Entry& entry : entries)
        copy->entries.push_back({entry.figure->Clone(), entry.layer});
    return copy;
}

const Block* DxfBlocks::Find(const QString& name) const
{
    for (const auto& block : blocks) {
        // Null slots are skipped, and the first block with the name wins.
        if (block && block->name == name)
            return block.get();
    }
    return nullptr;
}

void Document::Reset()
{
    FigGroup::Reset();
    header = DocumentHeader();
    blocks.blocks.clear();
}

FigLayer& Document::AddLayer(const QString& name, int colour)
{
    auto layer = std::make_unique<FigLayer>(name, colour);
    FigLayer& result = *layer;
    // A layer of an existing name is added again, and FindLayer then returns only the first.
    children.push_back(std::move(layer));
    return result;
}

FigLayer* Document::FindLayer(const QString& name) const
{
    for (const auto& child : children) {
        if (child->Kind() != kKindLayer)
            continue;
        auto* layer = static_cast<FigLayer*>(child.get());
        if (layer->name == name)
            return layer;
    }
    return nullptr;
}

std::unique_ptr<Figure> Document::AddToLayer(std::unique_ptr<Figure> figure, const QString& name)
{
    if (!figure)
        return nullptr;
    // The name is set even when no layer takes the figure, so a caller that keeps the returned
    // figure keeps the name too.
    figure->layerName = name;
    FigLayer* layer = FindLayer(name);
    if (!layer)
        return figure;
    layer->children.push_back(std::move(figure));
    return nullptr;
}

Rect2 Document::Extents() const
{
    const std::optional<Point2> first = FirstPoint();
    if (!first)
        return Rect2(0.0, 0.0, 0.0, 0.0);
    // The box starts at the first point, not at the origin, so a drawing lying far from 0,0 is not
    // stretched to reach it.
    Rect2 box(first->x, first->y, first->x, first->y);
    ExtendBox(box);
    return box;
}

}  // namespace fe::cad
