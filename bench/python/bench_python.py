"""The module against the library it wraps: vantle.count of 60 um dies on a
300 mm wafer against the library's own count (goal: within 1.2 times), the
272,000 dies of 510 um into numpy (goal: within 100 ms), and how soon Ctrl+C
ends a long search (goal: within 0.1 s).

Run after a build: PYTHONPATH=build/python /usr/bin/python3 build/bench/python/bench_python.py
"""
import os
import pathlib
import signal
import subprocess
import threading
import time

import vantle

RUNS = 30


def best_ms(work, runs=RUNS):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, (time.perf_counter() - start) * 1000)
    return best


def count_against_library():
    library = pathlib.Path(__file__).with_name("bench_count_report")
    library_ms, whole = subprocess.run([library], capture_output=True, text=True, check=True).stdout.split()
    module_ms = best_ms(lambda: vantle.count(wafer=300, chip=60))
    assert vantle.count(wafer=300, chip=60)["wholeChips"] == int(whole)
    ratio = module_ms / float(library_ms)
    print(f"count, 300 mm, 60 um: library {float(library_ms):.3f} ms, vantle.count {module_ms:.3f} ms, "
          f"{ratio:.2f}x (goal 1.2x) {'ok' if ratio <= 1.2 else 'SLOW'}")


def dies_into_numpy():
    array = vantle.dies(wafer=300, chip=510)
    ms = best_ms(lambda: vantle.dies(wafer=300, chip=510), runs=10)
    print(f"dies, 300 mm, 510 um: {len(array)} dies into numpy in {ms:.1f} ms (goal 100 ms) "
          f"{'ok' if ms <= 100 else 'SLOW'}")


def ctrl_c_latency():
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.5, interrupt)
    timer.start()
    try:
        vantle.sweep(wafer=300, chips=[(200 + k % 400, 200 + k // 400) for k in range(10000)], scribe=(10, 10),
                     flat=50000, step=1)
        print("Ctrl+C: the search ended before it")
        return
    except KeyboardInterrupt:
        stopped = time.perf_counter()
    finally:
        timer.cancel()
    latency = stopped - sent[0]
    print(f"Ctrl+C during a sweep on every core: KeyboardInterrupt after {latency * 1000:.1f} ms (goal 100 ms) "
          f"{'ok' if latency <= 0.1 else 'SLOW'}")


if __name__ == "__main__":
    count_against_library()
    dies_into_numpy()
    ctrl_c_latency()
