"""What the window benchmarks read of a process and of the board: CPU time, wake-ups and resident
memory from /proc, summed over the live threads or thread by thread, and where a window of a given
size shows a box of the board."""
import glob
import os


def tasks(pid):
    return glob.glob("/proc/%d/task/*" % pid)


def cpu_ns(pid):
    """CPU time of every live thread, in ns (schedstat's first field)."""
    total = 0
    for t in tasks(pid):
        try:
            total += int(open(os.path.join(t, "schedstat")).read().split()[0])
        except (OSError, IndexError, ValueError):
            pass
    return total


def wakeups(pid, involuntary=True):
    """Context switches of every live thread: the voluntary ones (the thread slept and was woken),
    and with `involuntary` also the ones the scheduler took."""
    kinds = ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches") if involuntary \
        else ("voluntary_ctxt_switches:",)
    total = 0
    for t in tasks(pid):
        try:
            for line in open(os.path.join(t, "status")):
                if line.startswith(kinds):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def switches(pid):
    """Context switches so far of each live thread: {tid: (name, count)}."""
    found = {}
    for t in tasks(pid):
        try:
            name, count = "?", 0
            for line in open(os.path.join(t, "status")):
                if line.startswith("Name:"):
                    name = line.split(None, 1)[1].strip()
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    count += int(line.split()[1])
            found[os.path.basename(t)] = (name, count)
        except OSError:
            pass
    return found


def rss_kb(pid):
    """The process's resident memory in kB (VmRSS), or -1."""
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return -1


def scaled(box, size):
    """A box of the board at 1x where a window of this size shows it (see BoardFit)."""
    w, h = size
    scale = min(w / 1224.0, h / 632.0)
    if scale >= 1 and int(scale) / scale >= 0.9:
        scale = float(int(scale))
    ox, oy = (w - round(1224 * scale)) // 2, (h - round(632 * scale)) // 2
    x, y, bw, bh = box
    return (ox + round(x * scale), oy + round(y * scale), round(bw * scale), round(bh * scale))
