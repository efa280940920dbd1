/*
 * Connects the talk manager singleton to the application: the hook table's shutdown, key-binding
 * pushes and the full reset.
 */
#include "talk/TalkHooks.hpp"

#include "app/GameHooks.hpp"
#include "talk/ADVManager.hpp"
#include "talk/DrawEffectList.hpp"

void InstallTalkHooks(GameHooks& hooks)
{
    hooks.shutdownTalk = &ShutdownTalk;
}

void ApplyKeyBindingsToTalk() { ADVManager::GetInstance()->ApplyInputBindings(); }

void ShutdownTalk() { ADVManager::GetInstance()->Shutdown(); }

void ResetTalkSystem()
{
    ADVManager::Destroy();
    DrawEffectList::ReleaseFreeRecords();
}
