// Runs a command REPS times (its output discarded) and prints the median
// wall time in seconds and the median peak resident set size in kilobytes
// of the command and the children it waited for, and the exit status of the
// last run (142: it ran out of time, and no further run was made).
//
//   tarsk_measure [-t SECONDS] REPS command [arguments...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    unsigned limit = 0;
    if (argc > 2 && std::strcmp(argv[1], "-t") == 0) {
        limit = static_cast<unsigned>(std::atoi(argv[2]));
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: tarsk_measure [-t SECONDS] REPS command [arguments...]\n");
        return 2;
    }
    int reps = std::atoi(argv[1]);
    if (reps < 1) reps = 1;
    std::vector<double> seconds;
    std::vector<long> rss;
    int last_status = 0;
    for (int i = 0; i < reps; ++i) {
        timespec start, stop;
        clock_gettime(CLOCK_MONOTONIC, &start);
        pid_t pid = fork();
        if (pid < 0) { std::perror("fork"); return 2; }
        if (pid == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0); dup2(null, 1); dup2(null, 2);
            if (limit) alarm(limit);  // the pending alarm survives exec
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        int status = 0;
        rusage usage;
        if (wait4(pid, &status, 0, &usage) < 0) { std::perror("wait4"); return 2; }
        clock_gettime(CLOCK_MONOTONIC, &stop);
        seconds.push_back((stop.tv_sec - start.tv_sec) + (stop.tv_nsec - start.tv_nsec) / 1e9);
        rss.push_back(usage.ru_maxrss);
        last_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) break;
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(rss.begin(), rss.end());
    std::printf("%.4f %ld %d\n", seconds[seconds.size() / 2], rss[rss.size() / 2], last_status);
    return 0;
}
