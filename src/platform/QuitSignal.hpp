// SIGINT and SIGTERM act as the quit request, so the normal shutdown path (saves included) runs.
#pragma once

namespace platform {

void InstallQuitSignalHandlers();
bool QuitSignalled();
void ClearQuitSignal();

} // namespace platform
