/*
 * Turns a set's column definitions into dBase field descriptors, keeps every record's row as long
 * as the column list, and writes the .shp, .shx, .dbf and .prj files through AtomicSave.
 * PrepareFrom copies a set, drops polylines whose Normalize returns false and renumbers the
 * records 1..n. The Build methods make the file bytes in memory; the Write methods only put those
 * bytes in place, so a set that cannot be built touches no file on disk.
 */
#include "cad/ShapeData.h"

#include <QFile>
#include <algorithm>

#include "cad/DbfCells.h"
#include "fe/AtomicSave.h"
#include "fe/HeldRemoval.h"

namespace fe {

DbfFieldDescriptor DbfFieldDescriptor::From(const ShapeFieldDef& definition)
{
    DbfFieldDescriptor d;
    // At most 10 bytes, without splitting a two-byte character: readers decode the name as text.
    std::copy_n(definition.name.begin(), Cp932PrefixLength(definition.name, 10), d.name.begin());
    d.decimals = definition.decimals;
    // The column kind fixes the type letter and, for dates and logicals, the width; the caller's
    // width is used only for numeric and character columns.
    switch (definition.kind) {
        case ShapeFieldDef::kDate:
            d.type = 'D';
            d.width = 8;
            break;
        case ShapeFieldDef::kFloat:
        case ShapeFieldDef::kNumeric:
            d.type = definition.kind == ShapeFieldDef::kFloat ? 'F' : 'N';
            // The width is kept to 1..20, so a requested width of 0 becomes 1 and 30 becomes 20.
            d.width = std::clamp<std::uint8_t>(definition.width, 1, 20);
            // A numeric column keeps at least one digit before the point: width 5 with 7 decimals
            // gets 4 decimals.
            if (definition.kind == ShapeFieldDef::kNumeric)
                d.decimals = std::min<std::uint8_t>(d.decimals, std::uint8_t(d.width - 1));
            break;
        case ShapeFieldDef::kLogical:
            d.type = 'L';
            d.width = 1;
            break;
        default:
            d.type = 'C';
            // Width 0 or 255 becomes 254; every other width from 1 to 254 is kept.
            d.width = (definition.width == 0 || definition.width == 255) ? 254 : definition.width;
            break;
    }
    return d;
}

QByteArray DbfFieldDescriptor::Bytes() const
{
    // The descriptor is 32 bytes: the name fills bytes 0 to 10, the type is at 11, the width at 16
    // and the decimals at 17, and every other byte stays zero.
    QByteArray bytes(32, '\0');
    std::copy(name.begin(), name.end(), bytes.begin());
    bytes[11] = type;
    bytes[16] = char(width);
    bytes[17] = char(decimals);
    return bytes;
}

void ShapeData::AddField(const ShapeFieldDef& definition)
{
    if (fields.size() >= kMaxFields)
        return;
    fields.push_back(DbfFieldDescriptor::From(definition));
    // Existing rows grow by one empty cell, so each row keeps one value per column.
    for (ShapeRecord& record : records)
        record.row.emplace_back();
}

std::vector<std::string>& ShapeData::AddRecord(std::unique_ptr<ShapeBase> shape)
{
    // Every record holds a shape, so later steps can dereference record.shape without a check.
    if (!shape)
        shape = std::make_unique<ShapeBase>();
    records.push_back({std::move(shape), std::vector<std::string>(fields.size())});
    return records.back().row;
}

void ShapeData::Assign(const ShapeData& other)
{
    // Without this, Clear would empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    fields = other.fields;
    records.reserve(other.records.size());
    for (const ShapeRecord& record : other.records)
        records.push_back({record.shape->Clone(), record.row});
}

void ShapeData::Clear()
{
    fields.clear();
    records.clear();
}

void ShapeData::PrepareFrom(const ShapeData& source)
{
    Assign(source);
    std::erase_if(records, [](ShapeRecord& record) {
        return record.shape->GetType() == kShapePolyLine &&
               !static_cast<ShapePolyLine&>(*record.shape).Normalize();
    });
    const int count = int(records.size());
    // A number outside 1..count sorts after all valid ones: with count 3 and numbers 2, 7, 1 the
    // keys are 2, 4, 1, giving the order 1, 2, 7.
    auto key = [count](const ShapeRecord& record) {
        const int number = record.shape->recordNumber;
        return (number >= 1 && number <= count) ? number : count + 1;
    };
    // The sort is stable, so records with equal keys keep the order they came in.
    std::stable_sort(records.begin(), records.end(),
                     [&key](const ShapeRecord& a, const ShapeRecord& b) { return key(a) < key(b); });
    // Numbers follow the positions, so every number is used once and the index stays in order.
    for (int i = 0; i < count; ++i)
        records[std::size_t(i)].shape->recordNumber = i + 1;
}

bool ShapeData::WriteShpShx(const QString& path) const
{
    const std::optional<MainAndIndex> files = BuildShpShx();
    if (!files)
        return false;
    AtomicSave shp, shx;
    if (!shp.open(path + QStringLiteral(".shp")) || !shx.open(path + QStringLiteral(".shx")))
        return false;
    if (!shp.write(files->shp) || !shx.write(files->shx))
        return false;
    if (!shp.commit())
        return false;
    if (!shx.commit()) {
        // A main file without its matching index would read as a broken set.
        (void)RemoveFileNow(path + QStringLiteral(".shp"));
        return false;
    }
    return true;
}

bool ShapeData::WriteDbf(const QString& path) const
{
    const std::optional<QByteArray> dbf = BuildDbf(QDate::currentDate());
    return dbf && SaveBytesAtomically(path + QStringLiteral(".dbf"), *dbf);
}

bool ShapeData::WritePrj(const QString& path) const
{
    return SaveBytesAtomically(path + QStringLiteral(".prj"), PrjBytes());
}

bool ShapeData::WriteSet(const QString& path) const
{
    const std::optional<MainAndIndex> main = BuildShpShx();
    const std::optional<QByteArray> dbf = BuildDbf(QDate::currentDate());
    if (!main || !dbf)
        return false;
    const QString names[] = {path + QStringLiteral(".dbf"), path + QStringLiteral(".shx"),
                             path + QStringLiteral(".shp")};
    const QByteArray* contents[] = {&*dbf, &main->shx, &main->shp};
    AtomicSave saves[3];
    // Each file is written to its temporary before any commit.
    for (int i = 0; i < 3; ++i) {
        if (!saves[i].open(names[i]) || !saves[i].write(*contents[i]))
            return false;  // nothing is in place yet: the old files stay
    }
    for (int i = 0; i < 3; ++i) {
        if (!saves[i].commit()) {
            // Some files are new and some old: remove them all rather than leave a mixed set.
            for (const QString& name : names)
                (void)RemoveFileNow(name);
            return false;
        }
    }
    return true;
}

}  // namespace fe
