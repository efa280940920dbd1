// The talk system's one entry point for the rest of the game: a heap singleton that owns the
// image, font and input layers and the talk layer, created on first use. It forwards start,
// step, draw and reset to the talk layer and does nothing while there is none.
#pragma once

#include "talk/CADVRect.hpp"
#include "talk/DrawPhysicalLayer.hpp"
#include "talk/FontPhysicalLayer.hpp"
#include "talk/IADVTalkLayer.hpp"
#include "talk/InputFunctionLayer.hpp"

#include <cstdint>
#include <memory>
#include <string>

struct stMessageSetting;

class ADVManager
{
public:
    // The singleton; the first call makes it and runs Init once.
    static ADVManager* GetInstance();
    // Deletes the singleton (program reset); the next GetInstance makes a new one.
    static void Destroy();

    virtual ~ADVManager();

    virtual void Start(const std::string& scriptPath);
    virtual void Stop();
    virtual bool IsFinished() const;
    virtual void Update();
    virtual void Draw();
    // Message speed 0: character wait 2, punctuation wait 12; 1: 1 and 20; others change nothing.
    virtual void ApplyMessageSpeed();
    // Releases the talk layer's character table and image cache and deletes the layer; the
    // physical layers stay.
    virtual void Shutdown();
    virtual void Init();

    // Re-reads player 0's key and pad bindings (and the fixed keys) into the input layer.
    void ApplyInputBindings();

    // The message settings the manager gives a talk layer (font sizes, spacings by text
    // language, waits by message speed, option handler, icon lookup, text colour).
    static void FillMessageSetting(stMessageSetting& setting);
    // The icon lookup: every icon is a 30 x 30 box without a picture.
    static CSpriteSheet* LookupIcon(const char* name, CADVRect& source, std::uint32_t& colour);

    IADVTalkLayer* Layer() const { return m_Layer.get(); }
    // The talk layer the manager drives and owns (tests give it their own).
    void SetLayer(std::unique_ptr<IADVTalkLayer> layer) { m_Layer = std::move(layer); }
    FontPhysicalLayer* FontLayer() const { return m_FontLayer.get(); }
    DrawPhysicalLayer* ImageLayer() const { return m_ImageLayer.get(); }
    InputFunctionLayer* InputLayer() const { return m_InputLayer.get(); }
    const std::shared_ptr<FontPhysicalLayer>& FontLayerPtr() const { return m_FontLayer; }
    const std::shared_ptr<DrawPhysicalLayer>& ImageLayerPtr() const { return m_ImageLayer; }
    const std::shared_ptr<InputFunctionLayer>& InputLayerPtr() const { return m_InputLayer; }

private:
    ADVManager() = default;

    std::unique_ptr<IADVTalkLayer> m_Layer;
    std::shared_ptr<FontPhysicalLayer> m_FontLayer;
    std::shared_ptr<DrawPhysicalLayer> m_ImageLayer;
    std::shared_ptr<InputFunctionLayer> m_InputLayer;
};

// Null until the first ADVManager::GetInstance. Part of the game's state (game/GameState.hpp).
extern std::unique_ptr<ADVManager>& g_ADVManager;
