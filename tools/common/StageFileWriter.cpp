/*
 * Builds the positional msgpack tree for stage files. ObjectValue and MapValue turn objects and
 * maps into fixed-length arrays, and StageToMsgValue wraps the maps with the four remaining
 * document fields into a five-element root array. EncodeStageFile encodes that tree, and
 * WriteStageFile hands the bytes to WriteFileReplacing.
 */
#include "common/StageFileWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

namespace toolkit {
namespace {

MsgValue ObjectValue(const StageObjectSource& o)
{
    using V = MsgValue;
    // Positions are fixed: the kind sits at index 3 between p2 and p4, and the four floats at
    // indices 9 to 12 are packed as 32-bit floats. The column and row come last, at indices 16 and
    // 17.
    return V::Array({V::Int(o.p0), V::Int(o.p1), V::Int(o.p2), V::Int(o.kind), V::Int(o.p4), V::Int(o.p5),
                     V::Int(o.p6), V::Int(o.p7), V::Int(o.p8), V::F32(o.speed), V::F32(o.param), V::F32(o.angle),
                     V::F32(o.f12), V::Int(o.direction), V::Int(o.option), V::Int(o.i15), V::Int(o.column),
                     V::Int(o.row)});
}

MsgValue MapValue(const StageMapSource& m)
{
    using V = MsgValue;
    std::vector<V> chips;
    chips.reserve(m.chips.size());
    for (const std::int32_t id : m.chips)
        chips.push_back(V::Array({V::Int(id)}));
    std::vector<V> objects;
    objects.reserve(m.objects.size());
    for (const StageObjectSource& o : m.objects)
        objects.push_back(ObjectValue(o));
    // Within a map, the row count is at index 3, the map id at 4, the chips at 5 and the objects
    // at 8; the column count is the last element, at index 12.
    return V::Array({V::Str(m.str0), V::Int(m.int1), V::Int(m.int2), V::Int(m.rows), V::Int(m.mapId),
                     V::Array(std::move(chips)), V::Int(m.int6), V::Str(m.str7), V::Array(std::move(objects)),
                     V::Int(m.int9), V::Int(m.int10), V::Int(m.int11), V::Int(m.columns)});
}

} // namespace

MsgValue StageToMsgValue(const StageDocument& stage)
{
    std::vector<MsgValue> maps;
    maps.reserve(stage.maps.size());
    for (const StageMapSource& m : stage.maps)
        maps.push_back(MapValue(m));
    return MsgValue::Array({MsgValue::Array(std::move(maps)), MsgValue::Int(stage.int1), MsgValue::Str(stage.str2),
                            MsgValue::Str(stage.str3), MsgValue::Int(stage.int4)});
}

std::string EncodeStageFile(const StageDocument& stage) { return EncodeMsgValue(StageToMsgValue(stage)); }

bool WriteStageFile(const std::string& path, const StageDocument& stage)
{
    return WriteFileReplacing(path, EncodeStageFile(stage));
}

} // namespace toolkit
