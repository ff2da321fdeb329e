/*
 * Starts programs with posix_spawnp and no shell. ask runs one with standard input from /dev/null
 * and standard output into a pipe, reads the pipe to its end, then waits for the program. It keeps
 * the output only for exit status 0; start spawns and never waits.
 */
#include "common/SpawnLauncher.h"

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rv {
namespace {

// posix_spawn wants writable argument strings.
class Arguments {
public:
    // texts_ owns copies of the arguments, and pointers_ point into them and end with the null
    // that argv needs.
    explicit Arguments(const std::vector<std::string>& command) : texts_(command)
    {
        for (std::string& text : texts_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    char* program() { return pointers_.front(); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// Started directly, without a shell, so no argument is ever interpreted;
// a name without "/" is looked up on PATH.
bool Spawn(const std::vector<std::string>& command, const posix_spawn_file_actions_t* actions, pid_t& pid)
{
    if (command.empty())
        return false;
    Arguments arguments(command);
    return posix_spawnp(&pid, arguments.program(), actions, nullptr, arguments.argv(), environ) == 0;
}

} // namespace

std::optional<std::string> SpawnLauncher::ask(const std::vector<std::string>& command)
{
    int pipeEnds[2];
    // With O_CLOEXEC neither pipe end leaks into the child, except the write end that dup2 places
    // on its standard output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const bool started = Spawn(command, &actions, pid);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or read would never see end of file;
    // when the spawn failed, the pipe reads empty at once.
    close(pipeEnds[1]);

    std::string output;
    char buffer[4096];
    // Reading before waitpid lets a child that writes more than the pipe holds finish instead of
    // blocking on a full pipe.
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    if (!started)
        return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

bool SpawnLauncher::start(const std::vector<std::string>& command)
{
    pid_t pid = 0;
    return Spawn(command, nullptr, pid);
}

std::string RunningProgramFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

} // namespace rv
