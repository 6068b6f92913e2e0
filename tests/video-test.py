#!/usr/bin/env python3
"""The capture tool's videos, decoded by Debian's ffmpeg and ffprobe, and played in Chromium:

  - FILE.mkv is exact: frames 1 to 720 at scale 1 decode to the capture tool's raw frames, byte
    for byte; frames 1 to 60 at scale 3 to those frames with each pixel a 3 x 3 block; and the
    FLAC decodes to the sound raydemo mixes from its start, for the tune and for a 44,100 Hz WAV:
    PlaySoundA's conversion by the SDL 1.2 loaded, looped;
  - FILE.mp4 is for sharing: ffprobe finds H.264 in yuv420p, 960 x 720 at 60 frames a second, AAC
    at 48 kHz, and the duration asked for, within a frame; its index comes first; and headless
    Chromium plays it in a <video>: readyState 4, its time going on, 960 pixels wide, a frame of
    it on a canvas mostly the demo's colours;
  - errors, a table of cases: an unknown extension, a folder that is not there, a full disk and an
    interrupt, each with its status and its one line, and no file left under the file's name;
  - progress: under a pseudo-terminal a line that it rewrites, ending at 100 %; with standard
    error a file, nothing but errors.

Every process it starts has a time limit and is stopped whatever happens.
usage: video-test.py CAPTURE CONVERT_WAV
"""

import functools
import http.server
import os
import runpy
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import types

capture, convert_wav = sys.argv[1:3]
here = os.path.dirname(os.path.abspath(__file__))
failures = []


def check(condition, message):
    print(("ok: " if condition else "FAIL: ") + message, flush=True)
    if not condition:
        failures.append(message)


def run(command, limit=600, **keywords):
    return subprocess.run(command, timeout=limit, capture_output=True, **keywords)


def decoded(path, stream, output_format, extra=()):
    """The stream's decoded bytes, as ffmpeg writes them."""
    return run(["ffmpeg", "-v", "error", "-i", path, "-map", f"0:{stream}", *extra, "-f",
                output_format, "-"]).stdout


def looped_conversion(wav, count):
    """The conversion of the file by the SDL 1.2 that the capture tool loads too, looped to
    `count` bytes: PlaySoundA's."""
    with tempfile.NamedTemporaryFile() as converted:
        subprocess.run([convert_wav, wav, converted.name], check=True, timeout=120)
        conversion = open(converted.name, "rb").read()
    return (conversion * (2 + count // len(conversion)))[:count]


def make(folder, name, *options, limit=600):
    path = os.path.join(folder, name)
    result = run([capture, "--video", path, *options], limit)
    return path, result


def check_exact(folder):
    tune = os.path.join(os.path.dirname(capture), "tune.wav")
    path, result = make(folder, "exact.mkv", "--frames", "720")
    check(result.returncode == 0 and not result.stderr,
          f"--video exact.mkv --frames 720: status {result.returncode}, said {result.stderr!r}")
    raw = run([capture, "--raw", "1-720"]).stdout
    check(decoded(path, "v", "rawvideo", ["-pix_fmt", "bgr0"]) == raw,
          "exact.mkv: frames 1 to 720 decode to the capture tool's raw frames, byte for byte")
    samples = 720 * 22050 // 60
    check(decoded(path, "a", "s16le") == looped_conversion(tune, 4 * samples),
          f"exact.mkv: the FLAC decodes to the tune as raydemo mixes it, {samples} frames")

    path, _ = make(folder, "scaled.mkv", "--frames", "60", "--scale", "3")
    wide = decoded(path, "v", "rawvideo", ["-pix_fmt", "bgr0"])
    frame = 320 * 240 * 4
    blocks = True
    for n in range(60):
        small = raw[n * frame:(n + 1) * frame]
        big = wide[n * 9 * frame:(n + 1) * 9 * frame]
        rows = [small[y * 1280:(y + 1) * 1280] for y in range(240)]
        widened = b"".join(b"".join(row[x:x + 4] * 3 for x in range(0, 1280, 4)) * 3
                           for row in rows)
        blocks = blocks and big == widened
    check(len(wide) == 60 * 9 * frame and blocks,
          "scaled.mkv: frames 1 to 60 at scale 3 are the frames with each pixel a 3 x 3 block")

    wav = os.path.join(folder, "song.wav")
    run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "0.7", "sine",
         "200:2000", "vol", "0.5"])
    path, result = make(folder, "song.mkv", "--seconds", "2", "--sound", wav)
    samples = 120 * 22050 // 60
    check(result.returncode == 0 and
          decoded(path, "a", "s16le") == looped_conversion(wav, 4 * samples),
          "song.mkv: a 44,100 Hz WAV's FLAC is PlaySoundA's conversion of it, looped, 2 seconds")


def probe(path, entries, options=()):
    result = run(["ffprobe", "-v", "error", *options, "-of", "default=noprint_wrappers=1",
                  "-show_entries", entries, path], text=True)
    return dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)


def check_shared(folder):
    path, result = make(folder, "shared.mp4", "--seconds", "3")
    check(result.returncode == 0, f"--video shared.mp4 --seconds 3: status {result.returncode}")
    video = probe(path, "stream=codec_name,pix_fmt,width,height,avg_frame_rate:format=duration",
                  ["-select_streams", "v"])
    audio = run(["ffprobe", "-v", "error", "-select_streams", "a", "-of", "csv=p=0",
                 "-show_entries", "stream=codec_name,sample_rate", path], text=True).stdout.strip()
    duration = float(video.get("duration", 0))
    check(video.get("codec_name") == "h264" and video.get("pix_fmt") == "yuv420p" and
          video.get("width") == "960" and video.get("height") == "720" and
          video.get("avg_frame_rate") == "60/1" and audio == "aac,48000" and
          abs(duration - 3) <= 1 / 60,
          f"shared.mp4: {video}, {audio}")
    head = open(path, "rb").read(1 << 16)
    check(0 <= head.find(b"moov") < head.find(b"mdat"), "shared.mp4: its index comes first")
    return path


def check_in_chromium(mp4):
    """The .mp4 in a <video> of a page served on 127.0.0.1, in headless Chromium."""
    # The page test's way of starting the browser and its driver, from its file.
    page_test = types.SimpleNamespace(**runpy.run_path(os.path.join(here, "web-page-test.py")))
    folder = os.path.dirname(mp4)
    with open(os.path.join(folder, "video.html"), "w") as page:
        page.write('<!doctype html><video id="v" src="shared.mp4" muted autoplay></video>'
                   '<canvas id="c" width="960" height="720"></canvas>')
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    handler.func.log_message = lambda *arguments: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp()
    chromium = None
    try:
        chromium, port = page_test.start_chromium(profile)
        driver = page_test.attach_driver(port)
        try:
            driver.get(f"http://127.0.0.1:{server.server_address[1]}/video.html")
            page_test.wait_for(driver, 60, lambda d: d.execute_script(
                "return document.getElementById('v').readyState") == 4)
            first = driver.execute_script("return document.getElementById('v').currentTime")
            page_test.wait_for(driver, 60, lambda d: d.execute_script(
                "return document.getElementById('v').currentTime") > first + 0.5)
            state = driver.execute_script("""
                var v = document.getElementById('v'), c = document.getElementById('c');
                var g = c.getContext('2d');
                g.drawImage(v, 0, 0, 960, 720);
                var d = g.getImageData(0, 0, 960, 720).data, demo = 0;
                // The demo's colours: red bars, yellow, green and blue patterns, dark shades of
                // them, and their inversions under the text; not grey, nor one colour all over.
                for (var i = 0; i < d.length; i += 4) {
                    var r = d[i], gr = d[i + 1], b = d[i + 2];
                    if (Math.max(r, gr, b) - Math.min(r, gr, b) > 40) ++demo;
                }
                return [v.readyState, v.currentTime, v.videoWidth, demo / (d.length / 4)];""")
            check(state[0] == 4 and state[1] > first and state[2] == 960 and state[3] > 0.5,
                  f"Chromium plays shared.mp4: readyState {state[0]}, time {first:.2f} s then "
                  f"{state[1]:.2f} s, {state[2]} wide, {100 * state[3]:.0f} % of a frame in the "
                  f"demo's colours")
        finally:
            driver.quit()
    except page_test.BrowserDidNotStart as error:
        check(False, f"the browser started: {error}")
    finally:
        if chromium:
            page_test.stop(chromium)
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def check_errors(folder):
    """Each failure's status, its line, and no file under the name asked for."""
    small = os.path.join(folder, "small")
    os.mkdir(small)
    # A disk of 1 MiB: a tmpfs of our own, where this runs as root; else a full disk is not tried.
    full = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", small],
                          capture_output=True).returncode == 0
    cases = [("an unknown extension", os.path.join(folder, "video.avi"), 2,
              "a video is FILE.mkv, exact, or FILE.mp4"),
             ("a folder that is not there", os.path.join(folder, "nowhere", "video.mkv"), 1,
              "No such file or directory")]
    if full:
        cases.append(("a full disk", os.path.join(small, "video.mkv"), 1, "No space left"))
    try:
        for what, path, status, words in cases:
            result = run([capture, "--video", path, "--frames", "720"], text=True)
            lines = result.stderr.splitlines()
            where = os.path.dirname(path)
            left = [n for n in os.listdir(where) if n.startswith(".capture")] \
                if os.path.isdir(where) else []
            if os.path.exists(path):
                left.append(os.path.basename(path))
            check(result.returncode == status and len(lines) == 1 and words in lines[0] and
                  path in lines[0] and not left,
                  f"{what}: status {result.returncode}, said {result.stderr.strip()!r}, "
                  f"{left or 'nothing'} left")
        # An interrupt while it encodes: status 130, and nothing left, not even its own file.
        path = os.path.join(folder, "interrupted.mp4")
        process = subprocess.Popen([capture, "--video", path, "--frames", "100000"],
                                   stderr=subprocess.PIPE, start_new_session=True)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not [n for n in os.listdir(folder)
                                                    if n.startswith(".capture")]:
            time.sleep(0.05)
        process.send_signal(signal.SIGINT)
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            status = process.wait()
        left = [n for n in os.listdir(folder) if n.startswith(".capture") or n == "interrupted.mp4"]
        check(status == 130 and not left,
              f"an interrupt: status {status}, {left or 'nothing'} left")
    finally:
        if full:
            subprocess.run(["umount", small])


def check_progress(folder):
    path = os.path.join(folder, "progress.mkv")
    command = f"{capture} --video {path} --frames 240"
    result = run(["script", "-qec", command, "/dev/null"], stdin=subprocess.DEVNULL)
    # The terminal ends the last line with a carriage return of its own.
    lines = result.stdout.decode(errors="replace").rstrip().split("\r")
    check(len(lines) > 1 and "100 %" in lines[-1] and "real time" in lines[-1],
          f"under a pseudo-terminal, a line it rewrites, ending at 100 %: {lines[-1].strip()!r}")
    with open(os.path.join(folder, "said"), "w") as said:
        status = subprocess.run([capture, "--video", path, "--frames", "240"], stderr=said,
                                timeout=600).returncode
    check(status == 0 and os.path.getsize(os.path.join(folder, "said")) == 0,
          "with standard error a file, it prints no progress")


def main():
    with tempfile.TemporaryDirectory() as folder:
        check_exact(folder)
        mp4 = check_shared(folder)
        check_in_chromium(mp4)
        check_errors(folder)
        check_progress(folder)
    print(f"video: {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
