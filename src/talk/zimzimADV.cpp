/*
 * Specialises the generic talk layer for this game. Each frame runs the world's character manager
 * before the talk; the layer also plays two fixed sounds and forwards the message position and
 * window layout to the game draw layer. It registers script classes for those calls, the screen
 * wipes and the world effects.
 */
#include "talk/zimzimADV.hpp"

#include "app/cSEManager.hpp"
#include "scenes/cWipeManager.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/LuaClass.hpp"
#include "talk/zimzimADVDrawLayer.hpp"
#include "world/CharacterManager.hpp"

zimzimADV::zimzimADV(std::shared_ptr<IDrawPhysicalLayer> imageLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer,
                     std::shared_ptr<InputFunctionLayer> inputLayer)
    : BasicADVLayer(std::move(imageLayer), std::move(fontLayer), std::move(inputLayer))
    , m_GameDrawLayer(std::make_shared<zimzimADVDrawLayer>(m_Context, this))
{
}

zimzimADV::~zimzimADV() = default;

void zimzimADV::Update()
{
    // The world's pass runs before the talk's on every frame.
    g_CharacterManager.Update();
    BasicADVLayer::Update();
}

void zimzimADV::Draw()
{
    g_CharacterManager.UpdateAndDrawEffects();
    BasicADVLayer::Draw();
}

void zimzimADV::PlaySE(int kind)
{
    switch (kind) {
    case 0:
        cSEManager::Player(eSePlayer::StageClear).Play();
        break;
    case 1:
        cSEManager::Player(eSePlayer::FloorBrake).Play();
        break;
    default:
        break;
    }
}

int zimzimADV::GetVoiceFrames(const std::u16string&, int) { return 0; }

std::shared_ptr<ADVDrawLayer> zimzimADV::GetDrawLayer() { return m_GameDrawLayer; }

void zimzimADV::ClearWorldEffects() { g_CharacterManager.ClearEffects(); }

void zimzimADV::setMessagePos(int x, int y)
{
    m_GameDrawLayer->SetMessagePosition(static_cast<float>(x), static_cast<float>(y));
}

void zimzimADV::resetMessagePos()
{
    // The draw layer's default constants bring back the position that setMessagePos changed.
    m_GameDrawLayer->SetMessagePosition(zimzimADVDrawLayer::kMessageX, zimzimADVDrawLayer::kMessageY);
}

// Layout 1 is the ending and layout 0 the default; frames is passed through to the draw layer
// unchanged.
void zimzimADV::setEndingMode(int frames) { m_GameDrawLayer->SetWindowLayout(1, frames); }

void zimzimADV::setDefaultMode(int frames) { m_GameDrawLayer->SetWindowLayout(0, frames); }

void zimzimADV::RegisterGameScriptApi(lua_State* L)
{
    using namespace LuaBind;
    // No base class: through g_MarnWispADVObject only these four methods are reachable.
    LuaClass<zimzimADV>(L, "marnADV")
        .method("setMessagePos", &zimzimADV::setMessagePos)
        .method("resetMessagePos", &zimzimADV::resetMessagePos)
        .method("setEndingMode", &zimzimADV::setEndingMode)
        .method("setDefaultMode", &zimzimADV::setDefaultMode);
    SetGlobalObject<zimzimADV>(L, "g_MarnWispADVObject", this);

    LuaClass<WipePaternNum> patterns(L, "WipePaternNum");
    // Each name in kWipePatternNames becomes a constant of the WipePaternNum table, so scripts can
    // pass pattern numbers by name.
    for (const WipePatternName& row : kWipePatternNames)
        patterns.constant(row.name, row.value);
    LuaClass<cWipeManager>(L, "cWipeManager").method("WipeSet", &cWipeManager::WipeSet);
    SetGlobalObject(L, "cWipeManagerObj", &g_WipeManager);

    // Scripts pass the effect's fields in order; the kind is the number the records carry.
    LuaClass<CharacterManager>(L, "CharacterManager")
        .method("CreateEffect",
                [](CharacterManager& m, float x, float y, int kind, float speed, int angle, int cell, int alpha,
                   float alphaStep, float scale, float scaleStep, int life, int subtype) {
                    // The integer kind is cast directly to EffectKind; the other arguments fill
                    // the record field by field in script order.
                    m.CreateEffect({.x = x,
                                    .y = y,
                                    .kind = static_cast<EffectKind>(kind),
                                    .speed = speed,
                                    .angle = angle,
                                    .cell = cell,
                                    .alpha = alpha,
                                    .alphaStep = alphaStep,
                                    .scale = scale,
                                    .scaleStep = scaleStep,
                                    .life = life,
                                    .subtype = subtype});
                });
    // Registered as a global so scripts call CreateEffect on the game's character manager
    // instance.
    SetGlobalObject(L, "cCharacterManagerObj", &g_CharacterManager);
}
