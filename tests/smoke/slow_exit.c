/* Preloaded into the game by quit_signals.py: holds the process's exit, after main has returned,
 * for longer than the bound on the teardown, as a leak check does on a loaded machine, then says
 * so on standard error. The game's shutdown is over by then: the bound must not end the process. */
#include <errno.h>
#include <time.h>
#include <unistd.h>

__attribute__((destructor)) static void HoldTheExit(void)
{
    struct timespec left = {7, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    static const char line[] = "slow_exit: the exit was held for 7 s\n";
    (void)!write(STDERR_FILENO, line, sizeof line - 1);
}
