// The script API of the generic talk layer (classes eDir, CADVPoint, CADVRect, DrawEffect,
// IDrawObject, ImageDrawObject and ADV): what each call does, and what it does while a skip
// runs the rest of the script in one frame.
#include "talk/BasicADVLayer.hpp"

#include "app/cBgmManager.hpp"
#include "brimel/text/Utf.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/LuaClass.hpp"
#include "talk/MarkupParser.hpp"
#include "talk/eDir.hpp"

#include <stdexcept>

namespace {

// The ids of a ";"-separated speaker list, empty tokens dropped.
std::vector<std::string> SplitSpeakers(const std::string& ids)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    // Looping while start is at most the size lets a trailing token be read. For example, "a;;b"
    // gives "a", skips the empty token between the two separators, then finds no ';' and takes
    // "b"; an empty string yields no token.
    while (start <= ids.size()) {
        std::size_t end = ids.find(';', start);
        if (end == std::string::npos)
            end = ids.size();
        if (end > start)
            tokens.push_back(ids.substr(start, end - start));
        // The search resumes one past the separator; after the last token this passes the size and
        // ends the loop.
        start = end + 1;
    }
    return tokens;
}

// The faces of a multi-speaker message: element i + 1 of the table for token i when the
// argument and the element are true values; such an element must be a number.
std::vector<std::optional<int>> ReadFaces(LuaBind::LuaArg faces, std::size_t count)
{
    // Each face starts out empty, so a nil or false argument gives count empty faces.
    std::vector<std::optional<int>> list(count);
    if (!faces.IsTrue())
        return list;
    if (!faces.IsTable())
        throw std::runtime_error("the faces of a message must be a table");
    lua_State* L = faces.L;
    for (std::size_t i = 0; i < count; ++i) {
        lua_rawgeti(L, faces.index, static_cast<lua_Integer>(i) + 1);
        // A nil or false element is left as no face for that speaker, and only other values are
        // checked for a number type.
        if (lua_toboolean(L, -1)) {
            if (lua_type(L, -1) != LUA_TNUMBER) {
                lua_pop(L, 1);
                throw std::runtime_error("face " + std::to_string(i + 1) + " of a message is not a number");
            }
            list[i] = LuaBind::ToNumber<int>(L, -1, LuaBind::CallContext {"ADV", "messageMulti", true});
        }
        lua_pop(L, 1);
    }
    return list;
}

} // namespace

// ---- Messages -------------------------------------------------------------------------------------

void BasicADVLayer::ShowMessage(const std::vector<std::string>& ids, const std::string& text, int voice,
                                const std::vector<std::optional<int>>& faces)
{
    // A text that is not well-formed fails before anything changes: it never reaches the backlog.
    ParseMessageMarkup(text);
    // The first id is the speaker whose slot, face and voice the message uses; the other ids only
    // add to the shown name.
    const std::string speaker = ids.empty() ? std::string() : ids.front();
    const std::optional<int> position = FindCharaSlot(speaker);
    if (!position)
        throw std::runtime_error("Not set pos chara: " + speaker);
    // A face given by the table wins only for two or more speakers. Otherwise the slot's current
    // face is used, read before ActivateChara runs, or 0 when the slot is empty.
    const int messageFace = faces.size() >= 2 && faces.front()
        ? *faces.front()
        : (SlotAt(*position).occupied ? SlotAt(*position).face : 0);
    // Activation comes after the slot lookup, so an id with no slot throws before any chara
    // changes.
    ActivateChara(ids, std::nullopt, faces);
    std::string displayName = GetCharaData(speaker).displayName;
    for (std::size_t i = 1; i < ids.size(); ++i)
        displayName += "<tume>&</tume>" + GetCharaData(ids[i]).displayName;
    // The fifth field is 1 when the draw layer reports the speaker's position as above one, and 0
    // otherwise.
    m_Backlog.push_back(stBacklogEntry {displayName, speaker, text, messageFace,
                                        DrawLayer().IsAboveOne(*position) ? 1 : 0, voice});
    int voiceFrames = 0;
    // Voice frames are the voice length plus the margin, floored at 0. For example, a margin of
    // -10 and a 5-frame voice give 0. Fast forward or a voice below 0 also give 0.
    if (!m_FastForward && voice >= 0)
        voiceFrames = std::max(0, m_Settings.VoiceMargin + GetVoiceFrames(Brimel::Utf8ToUtf16(speaker), voice));
    DrawLayer().SetMessage(*position, text, messageFace, voiceFrames);
}

// A voice of -1 means no voice, because ShowMessage only measures voices of 0 and up.
void BasicADVLayer::message(const std::string& chara, const std::string& text, std::optional<int> face)
{
    messageWithVoice(chara, text, -1, face);
}

// This forwards with voice -1, so no voice frames are set.
void BasicADVLayer::messageMulti(const std::string& charas, const std::string& text, LuaBind::LuaArg faces)
{
    messageWithVoiceMulti(charas, text, -1, faces);
}

void BasicADVLayer::messageWithVoice(const std::string& chara, const std::string& text, int voice,
                                     std::optional<int> face)
{
    // During a skip the call returns before any parsing, so ill-formed text goes unnoticed while
    // skipping.
    if (m_Skip)
        return;
    // One id and one face; since the face list has a size of 1, ShowMessage takes the face for the
    // message from the slot.
    ShowMessage({chara}, text, voice, {face});
}

void BasicADVLayer::messageWithVoiceMulti(const std::string& charas, const std::string& text, int voice,
                                          LuaBind::LuaArg faces)
{
    if (m_Skip)
        return;
    // The faces table is read for exactly as many entries as there are non-empty ids.
    const std::vector<std::string> ids = SplitSpeakers(charas);
    ShowMessage(ids, text, voice, ReadFaces(faces, ids.size()));
}

void BasicADVLayer::messageNoName(const std::string& text, std::optional<int> position)
{
    if (m_Skip)
        return;
    // The text is parsed first, so ill-formed text throws before any chara is deactivated.
    ParseMessageMarkup(text);
    // Only the first slot that is both occupied and active is deactivated; the loop stops there.
    for (const stCharaSlot& slot : m_CharaSlots) {
        if (slot.occupied && slot.active) {
            const std::string id = slot.id;
            DeactivateChara(id, std::nullopt, std::nullopt, true);
            break;
        }
    }
    // A nameless entry has no speaker, and its face, side and voice are set to -1.
    m_Backlog.push_back(stBacklogEntry {"", "", text, -1, -1, -1});
    // The position falls back to 0, and the message is shown with face 0 and no voice frames.
    DrawLayer().SetMessage(position.value_or(0), text, 0, 0);
}

// ---- Charas -------------------------------------------------------------------------------------------

void BasicADVLayer::active(const std::string& chara, std::optional<int> position, std::optional<int> face)
{
    if (m_Skip)
        return;
    ActivateChara({chara}, position, {face});
}

void BasicADVLayer::inactive(const std::string& chara, std::optional<int> position, std::optional<int> face)
{
    if (m_Skip)
        return;
    DeactivateChara(chara, position, face, true);
}

void BasicADVLayer::deleteChara(const std::string& chara)
{
    if (m_Skip)
        return;
    DeleteChara(chara);
}

void BasicADVLayer::deleteAllChara()
{
    if (m_Skip)
        return;
    for (stCharaSlot& slot : m_CharaSlots) {
        // Every slot goes to RemoveChara, empty or not, along with its active flag.
        DrawLayer().RemoveChara(slot.position, slot.active);
        slot.id.clear();
        slot.occupied = false;
    }
}

void BasicADVLayer::regChara(lua_State* L, const std::string& id, const std::string& folder,
                             const std::string& displayName)
{
    LoadCharaSetting(L, id, folder, displayName);
}

void BasicADVLayer::setMirror(int position, bool mirror)
{
    if (m_Skip)
        return;
    // The mirror flag is stored by position and applies to whatever stands there.
    m_MirrorTable[position] = mirror;
}

// ---- Waits, choices, sound and pictures ----------------------------------------------------------------

void BasicADVLayer::wait(int frames)
{
    if (m_Skip)
        return;
    // A negative wait would count down for ever.
    m_WaitCounter = std::max(0, frames);
    // This marks the script to resume once the counter has run out.
    m_ResumeAfterWait = true;
}

void BasicADVLayer::waitMust(int frames)
{
    if (m_Skip)
        return;
    // wait sets the counter first; m_WaitMust then marks this wait as one that must be served.
    wait(frames);
    m_WaitMust = true;
}

void BasicADVLayer::stopFast()
{
    if (m_Skip)
        return;
    m_StopFast = true;
}

void BasicADVLayer::setAutoMode(bool on, std::optional<int> characterWait, std::optional<int> punctuationWait,
                                std::optional<int> afterMessageWait)
{
    if (on) {
        // m_AutoByScript records that the script, not the player, turned auto on, so only that
        // case clears AutoFlag when auto is turned off.
        if (!m_Settings.AutoFlag)
            m_AutoByScript = true;
        // The timings in effect are saved on every call with on. Two calls in a row therefore save
        // the first call's overrides, and those are what off restores.
        m_SavedCharacterWait = m_Settings.CharacterWait;
        m_SavedPunctuationWait = m_Settings.PunctuationWait;
        m_SavedAfterMessageWait = m_Settings.AfterMessageWait;
        m_Settings.AutoFlag = 1;
        m_TimingsOverridden = true;
        // Each timing left out keeps its current value.
        if (characterWait)
            m_Settings.CharacterWait = *characterWait;
        if (punctuationWait)
            m_Settings.PunctuationWait = *punctuationWait;
        if (afterMessageWait)
            m_Settings.AfterMessageWait = *afterMessageWait;
        DrawLayer().SetAutoIndicator(true);
        m_InputState = kStateScriptAuto;
        return;
    }
    // If the player had auto on, AutoFlag is kept, and the indicator only shows its current state.
    if (m_AutoByScript) {
        m_AutoByScript = false;
        m_Settings.AutoFlag = 0;
        DrawLayer().SetAutoIndicator(false);
    } else {
        DrawLayer().SetAutoIndicator(m_Settings.AutoFlag != 0);
    }
    // Restoring happens only after an on call, so a lone off leaves the timings alone.
    if (m_TimingsOverridden) {
        m_Settings.CharacterWait = m_SavedCharacterWait;
        m_Settings.PunctuationWait = m_SavedPunctuationWait;
        m_Settings.AfterMessageWait = m_SavedAfterMessageWait;
        m_TimingsOverridden = false;
    }
    m_InputState = kStateMessage;
}

void BasicADVLayer::setSelectMessage(LuaBind::LuaArg choices)
{
    // An argument that is not a table is ignored.
    if (m_Skip || !choices.IsTable())
        return;
    lua_State* L = choices.L;
    std::vector<std::string> texts;
    // Choices are collected in lua_next's traversal order.
    lua_pushnil(L);
    while (lua_next(L, choices.index) != 0) {
        if (lua_type(L, -1) != LUA_TSTRING) {
            // This pops both the value and the key, leaving the stack as it was before the loop.
            lua_pop(L, 2);
            return; // a choice that is not text: the call is dropped, nothing changes
        }
        std::size_t length = 0;
        // Taking the length keeps text with embedded NULs whole.
        const char* text = lua_tolstring(L, -1, &length);
        texts.emplace_back(text, length);
        lua_pop(L, 1);
    }
    // No choices would leave nothing to pick (and the cursor nothing to wrap around).
    if (texts.empty())
        return;
    // The old choices are cleared only once the new list is known to be valid.
    ClearSelect();
    m_InputState = kStateChoice;
    m_ChoiceCount = static_cast<int>(texts.size());
    // -1 marks that nothing has been picked yet.
    m_Selection = -1;
    DrawLayer().BuildChoices(texts);
}

// While skipping, the script always sees choice 0.
int BasicADVLayer::getSelectResult() const { return m_Skip ? 0 : m_Selection; }

void BasicADVLayer::clearSelectMessage()
{
    if (m_Skip)
        return;
    ClearSelect();
    m_InputState = kStateMessage;
}

void BasicADVLayer::changeBGM(int kind)
{
    if (m_Skip) {
        // The last music asked for in the skipped part starts once the skip is over.
        m_DeferredMusic = true;
        m_DeferredMusicKind = kind;
        return;
    }
    cBgmManager::Play(kind);
}

void BasicADVLayer::playSE(int kind)
{
    if (m_Skip)
        return;
    PlaySE(kind);
}

void BasicADVLayer::drawBG(int index)
{
    if (m_Skip)
        return;
    DrawLayer().DrawBG(index);
}

std::shared_ptr<IDrawObject> BasicADVLayer::drawImage(int depth, const std::string& path, const CADVPoint& position,
                                                      const CADVRect& source, bool mirror)
{
    // During a skip, an object still comes back that the script can call methods on.
    if (m_Skip)
        return CreateNullDrawObject();
    // The image is taken from the cache or loaded into it.
    return BuildImageDrawObject(depth, CreateImage(path), position, source, mirror);
}

void BasicADVLayer::ReleaseImage(CSpriteSheet*)
{
    // Images stay in the cache until the manager shuts the talk layer down.
}

// This loads the image into the cache and drops the returned sheet.
void BasicADVLayer::createCache(const std::string& path) { CreateImage(path); }

std::shared_ptr<IDrawObject> BasicADVLayer::getCharDrawObjByPos(int position)
{
    if (m_Skip)
        return CreateNullDrawObject();
    return DrawLayer().GetPositionDrawObject(position);
}

// ---- Registration ----------------------------------------------------------------------------------

void BasicADVLayer::RegisterScriptApi(lua_State* L)
{
    using namespace LuaBind;
    using U = std::uint32_t;
    using Extra = std::optional<int>; // the effects' trailing number: accepted, not used

    // left is 1 and right is 0.
    LuaClass<eDir>(L, "eDir").constant("left", 1).constant("right", 0);
    LuaClass<CADVPoint>(L, "CADVPoint")
        .constructor<>()
        .constructor<float, float>()
        .method("set", &CADVPoint::set)
        .property("Px", &CADVPoint::Px)
        .property("Py", &CADVPoint::Py);
    LuaClass<CADVRect>(L, "CADVRect")
        .constructor<>()
        .constructor<float, float, float, float>()
        .method("set", &CADVRect::set)
        .property("p", &CADVRect::p)
        .property("Sx", &CADVRect::Sx)
        .property("Sy", &CADVRect::Sy);
    // Every effect method takes the trailing Extra number and drops it before forwarding.
    LuaClass<DrawEffect>(L, "DrawEffect")
        .constructor<>()
        .constructor<U>()
        .method("move", [](DrawEffect& e, U start, U frames, int dx, int dy, Extra) { e.move(start, frames, dx, dy); })
        .method("movePersistent",
                [](DrawEffect& e, U start, U frames, int dx, int dy, Extra) { e.movePersistent(start, frames, dx, dy); })
        .method("alpha", [](DrawEffect& e, U start, U frames, int delta, Extra) { e.alpha(start, frames, delta); })
        .method("alphaPersistent",
                [](DrawEffect& e, U start, U frames, int delta, Extra) { e.alphaPersistent(start, frames, delta); })
        .method("color", [](DrawEffect& e, U start, U frames, int delta, Extra) { e.color(start, frames, delta); })
        .method("colorPersistent",
                [](DrawEffect& e, U start, U frames, int delta, Extra) { e.colorPersistent(start, frames, delta); })
        .method("loop",
                [](DrawEffect& e, U start, U count, DrawEffect& inner) {
                    // loop reports false when the list would loop over itself, and that becomes an
                    // exception here.
                    if (!e.loop(start, count, inner))
                        throw std::runtime_error("DrawEffect:loop: a list cannot loop over itself");
                })
        .method("loopPersistent",
                [](DrawEffect& e, U start, DrawEffect& inner) {
                    // This is the same check as loop, for the persistent form.
                    if (!e.loopPersistent(start, inner))
                        throw std::runtime_error("DrawEffect:loopPersistent: a list cannot loop over itself");
                })
        .method("rotate", [](DrawEffect& e, U start, U frames, double angle, Extra) { e.rotate(start, frames, angle); })
        .method("rotatePersistent", [](DrawEffect& e, U start, U frames, double angle, Extra) {
            e.rotatePersistent(start, frames, angle);
        });
    LuaClass<IDrawObject>(L, "IDrawObject")
        .method("ClearEffect", &IDrawObject::ClearEffect)
        .method("SetFinal", &IDrawObject::SetFinal)
        .method("SetDrawEffect", &IDrawObject::SetDrawEffect)
        .method("AddDrawEffect",
                [](IDrawObject& object, const DrawEffect& effect) {
                    // A false result means the effect list would contain itself, which is reported
                    // as an exception.
                    if (!object.AddDrawEffect(effect))
                        throw std::runtime_error("IDrawObject:AddDrawEffect: a list cannot contain itself");
                })
        .method("SetDelete", &IDrawObject::SetDelete)
        .method("GetCount", &IDrawObject::GetCount)
        .method("GetAlpha", &IDrawObject::GetAlpha)
        .method("SetAlpha", &IDrawObject::SetAlpha)
        .method("GetColor", &IDrawObject::GetColor)
        .method("SetColor", &IDrawObject::SetColor);
    // ImageDrawObject is registered with IDrawObject named as its base, and adds SetSrcRect.
    LuaClass<ImageDrawObject, IDrawObject>(L, "ImageDrawObject").method("SetSrcRect", &ImageDrawObject::SetSrcRect);
    // The message calls, the two waits and setSelectMessage are registered with Yield::Yes; the
    // other calls are not.
    LuaClass<BasicADVLayer>(L, "ADV")
        .method("message", &BasicADVLayer::message, Yield::Yes)
        .method("messageMulti", &BasicADVLayer::messageMulti, Yield::Yes)
        .method("messageWithVoice", &BasicADVLayer::messageWithVoice, Yield::Yes)
        .method("messageWithVoiceMulti", &BasicADVLayer::messageWithVoiceMulti, Yield::Yes)
        .method("messageNoName", &BasicADVLayer::messageNoName, Yield::Yes)
        .method("active", &BasicADVLayer::active)
        .method("inactive", &BasicADVLayer::inactive)
        .method("deleteChara", &BasicADVLayer::deleteChara)
        .method("deleteAllChara", &BasicADVLayer::deleteAllChara)
        .method("regChara", &BasicADVLayer::regChara)
        .method("drawBG", &BasicADVLayer::drawBG)
        .method("wait", &BasicADVLayer::wait, Yield::Yes)
        .method("waitMust", &BasicADVLayer::waitMust, Yield::Yes)
        .method("stopFast", &BasicADVLayer::stopFast)
        .method("drawImage", &BasicADVLayer::drawImage)
        .method("setSelectMessage", &BasicADVLayer::setSelectMessage, Yield::Yes)
        .method("getSelectResult", &BasicADVLayer::getSelectResult)
        .method("clearSelectMessage", &BasicADVLayer::clearSelectMessage)
        .method("changeBGM", &BasicADVLayer::changeBGM)
        .method("playSE", &BasicADVLayer::playSE)
        .method("CreateImage", &BasicADVLayer::CreateImage)
        .method("ReleaseImage", &BasicADVLayer::ReleaseImage)
        .method("createCache", &BasicADVLayer::createCache)
        .method("getCharDrawObjByPos", &BasicADVLayer::getCharDrawObjByPos)
        .method("setMirror", &BasicADVLayer::setMirror)
        .method("setAutoMode", &BasicADVLayer::setAutoMode);
    // Scripts reach this layer through the global g_ADVObject.
    SetGlobalObject<BasicADVLayer>(L, "g_ADVObject", this);
}
