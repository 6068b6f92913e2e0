"""The web build in a real browser: Debian's Chromium, headless, driven by Selenium through
chromedriver, loads the site from tools/serve-web.sh on 127.0.0.1 and checks that

  - the canvas shows, frame after frame, the native capture tool's frames, byte for byte;
  - Escape ends the demo after exactly one more frame, which is the right frame, and the page says
    that it ended;
  - the page reports no error in its console;
  - the page plays the demo's tune, rendered in the page, from the start: its digest is the
    native build's tune.wav's, over as many bytes;
  - a WAV file given to the page's file input, 16-bit stereo at 44,100 Hz, then another, 8-bit
    mono at 11,025 Hz, then one dropped onto the page, 16-bit mono at 22,050 Hz, each made here,
    plays: once 64 KiB have been mixed,
    window.demo.sound's digest is the FNV-1a of as many bytes of SDL 1.2's own conversion of the
    file, looped, as the classic SDL 1.2 makes it natively (CONVERT_WAV); a file that is no WAV
    shows the loader's "Couldn't load" line on the page, and the frames go on, each the native
    build's;
  - the fullscreen button shows the picture fullscreen at the largest whole scale that fits;
  - opened from the file system, the page says at once that it must be served over HTTP;
  - in a browser that keeps sound off until the person acts, the page says that a click gives
    sound, and a click lets it play;
  - once the demo has ended, its audio device is closed, the page says so, and a sound given
    then plays nowhere;
  - a song of five minutes at 44.1 kHz plays, and a WAV too large for the page's memory is
    refused in one line, naming the file as given, while the song and the frames go on;
  - on a touch screen the page says tap, a double tap shows the picture fullscreen, and the End
    button ends the demo and its sound.

It waits on the page's own account of the frames it drew (window.demo, src/web/page.html), never
on time alone, and every wait has a limit. It saves a screenshot of the page. The server and the
browser it starts are stopped whatever happens, and it reaches both at 127.0.0.1, so that it needs
no name for this machine.

usage: web-page-test.py CAPTURE CONVERT_WAV SERVE_WEB SCREENSHOT [FRAMES]
The browser is /usr/bin/chromium, or $CHROMIUM, and its driver /usr/bin/chromedriver, or
$CHROMEDRIVER.
"""

import base64
import math
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

failures = []


def check(condition, message):
    print(("ok: " if condition else "FAIL: ") + message, flush=True)
    if not condition:
        failures.append(message)


def wait_for(driver, seconds, condition):
    """Waits up to `seconds` for condition(driver), and goes on either way: the check that follows
    says what was found."""
    try:
        WebDriverWait(driver, seconds, poll_frequency=0.1).until(condition)
    except TimeoutException:
        pass


def native_digests(capture, frames):
    """What `capture --digest FRAMES` prints, as {frame: digest}."""
    output = subprocess.run([capture, "--digest", frames], check=True, capture_output=True,
                            text=True).stdout
    return {int(n): digest for n, digest in re.findall(r"frame (\d+) ([0-9a-f]{16})", output)}


def start_server(serve_web):
    """tools/serve-web.sh on a free port, in a process group of its own, its request log dropped;
    returns the process and the address it prints, or the process and None."""
    server = subprocess.Popen(["bash", serve_web, "0"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, start_new_session=True)
    line = server.stdout.readline()
    match = re.search(r"http://127\.0\.0\.1:\d+/", line)
    if not match:
        print(f"FAIL: the server did not say where it serves: {line!r}", flush=True)
    return server, match.group(0) if match else None


def stop(process):
    """Ends a process and every process of its group, and waits for it."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class LoopbackService(Service):
    """chromedriver, reached at 127.0.0.1 rather than at the name localhost, which a machine
    without /etc/hosts cannot resolve."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return utils.is_connectable(self.port, "127.0.0.1")


class BrowserDidNotStart(Exception):
    pass


def start_chromium(profile, autoplay=True):
    """Headless Chromium, in a process group of its own, with its DevTools at 127.0.0.1; returns
    the process and the port, which it writes to the profile once it listens. chromedriver starts
    the browser itself only to reach it at the name localhost. With `autoplay`, a page may play
    sound before the person acts on it."""
    command = [os.environ.get("CHROMIUM", "/usr/bin/chromium")]
    # As root, in a machine without a display or a network: no sandbox, no GPU, and none of the
    # browser's own traffic.
    command += ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--mute-audio", "--window-size=1280,1024",
                f"--user-data-dir={profile}", "--remote-debugging-address=127.0.0.1",
                "--remote-debugging-port=0", "about:blank"]
    if autoplay:
        # The sound's callback then runs without a click, in real time.
        command.insert(1, "--autoplay-policy=no-user-gesture-required")
    chromium = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 120
    while True:
        if os.path.exists(port_file):
            with open(port_file) as lines:
                port = lines.readline().strip()
            if port.isdigit():
                return chromium, int(port)
        if chromium.poll() is not None:
            raise BrowserDidNotStart(f"Chromium ended with status {chromium.returncode}")
        if time.monotonic() > deadline:
            stop(chromium)
            raise BrowserDidNotStart("Chromium did not listen within 120 seconds")
        time.sleep(0.1)


def attach_driver(port):
    """chromedriver, attached to the browser at that port."""
    options = Options()
    options.debugger_address = f"127.0.0.1:{port}"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    chromedriver = os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=LoopbackService(chromedriver), options=options)
    driver.set_page_load_timeout(120)
    driver.set_script_timeout(120)
    return driver


def check_page(driver, address, capture, frames, expected, screenshot):
    driver.get(f"{address}index.html?digests={frames}")
    wait = WebDriverWait(driver, 300, poll_frequency=0.2)
    wait.until(lambda d: d.execute_script("return demo.digests.length") >= frames)
    shown = driver.execute_script("return demo.digests.slice(0, arguments[0])", frames)
    wrong = [n for n in range(1, frames + 1) if shown[n - 1] != expected[n]]
    check(not wrong, f"the canvas showed frames 1 to {frames} as the native build draws them"
          + (f"; frames {wrong[:10]} differ" if wrong else ""))

    style = driver.execute_script(
        "var s = getComputedStyle(canvas); return [s.imageRendering, s.width, s.height]")
    check(style[0] == "pixelated" and style[1] == "960px" and style[2] == "720px",
          f"the canvas is shown 3 times as large, with crisp pixels ({style})")
    driver.save_screenshot(screenshot)

    driver.find_element("tag name", "body").send_keys(Keys.ESCAPE)
    wait.until(lambda d: d.execute_script("return demo.ended"))
    time.sleep(0.5)  # frames drawn after the end would show here
    at_escape, last = driver.execute_script("return [demo.framesAtEscape, demo.frames]")
    check(last == at_escape + 1,
          f"Escape at frame {at_escape} ended the demo after one more frame ({last})")
    last_digest = driver.execute_script(
        "return Module.ccall(\"raydemo_canvas_digest\", \"string\", [], [])")
    check(last_digest == native_digests(capture, str(last))[last],
          f"the canvas keeps showing frame {last}")
    status = driver.find_element("id", "status").text
    check("ended" in status, f"the page says that the demo ended: {status!r}")
    check_sound_ended(driver)

    drawn = sorted(driver.execute_script("return demo.drawnMs"))
    print(f"web: the page drew a frame in {drawn[len(drawn) // 2]:.3f} ms, the median of the last "
          f"{len(drawn)}, without the browser's wait for the display", flush=True)

    log = driver.get_log("browser")
    for entry in log:
        print(f"console: {entry['level']}: {entry['message']}")
    errors = [entry for entry in log if entry["level"] == "SEVERE"]
    check(not errors, "no error in the page's console")


def check_sound_ended(driver):
    """Once the demo has ended, its audio device is closed and the page says so, and a sound
    given then is not played."""
    closed = driver.execute_script("return SDL.audio === null")
    line = driver.find_element("id", "sound").text
    check(closed and "ended" in line,
          f"the demo's end closes its audio device ({'closed' if closed else 'open'}), and the page "
          f"says so: {line!r}")
    with tempfile.TemporaryDirectory() as folder:
        late = os.path.join(folder, "too-late.wav")
        write_wav(late, 22050, 1, 16, 0.2)
        driver.find_element("id", "sound-file").send_keys(late)
        wait_for(driver, 30, lambda d: "too-late.wav" in d.find_element("id", "sound").text)
        line = driver.find_element("id", "sound").text
        check("has ended" in line and driver.execute_script("return SDL.audio === null"),
              f"a sound given after the end plays nowhere, and the page says why: {line!r}")


def write_wav(path, rate, channels, bits, seconds):
    """A WAV file of a tone that rises, with a little noise, so that no two buffers are alike."""
    count = int(rate * seconds)
    samples = []
    for n in range(count):
        for channel in range(channels):
            value = 0.6 * math.sin(2 * math.pi * (220 + 200 * n / count + 110 * channel) * n / rate)
            value += 0.05 * (((n * 7919 + channel * 104729) % 1000) / 500 - 1)
            samples.append(value)
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(bits // 8)
        out.setframerate(rate)
        if bits == 16:
            out.writeframes(struct.pack(f"<{len(samples)}h", *(int(v * 32767) for v in samples)))
        else:
            out.writeframes(bytes(int(128 + v * 127) for v in samples))


def looped_digest(convert_wav, path, count):
    """The digest of the first `count` bytes of the classic SDL 1.2's conversion of the file,
    played again and again."""
    env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
    return subprocess.run([convert_wav, "--looped-digest", path, str(count)], check=True, env=env,
                          capture_output=True, text=True).stdout.strip()


def check_sound(driver, wait, convert_wav, folder, name, given):
    """Once 64 KiB of the sound have been mixed, the page's digest of what its callback wrote is
    that of SDL 1.2's conversion of the file, looped."""
    path = os.path.join(folder, name)
    given(path)
    wait.until(lambda d: d.execute_script(
        "return demo.sound !== null && demo.sound.name === arguments[0] && "
        "demo.sound.bytes >= 65536", name))
    sound = driver.execute_script("return demo.sound")
    expected = looped_digest(convert_wav, path, sound["bytes"])
    check(sound["digest"] == expected,
          f"{name}, {given.__doc__}, plays as SDL 1.2 converts it: {sound['bytes']} bytes mixed, "
          f"digest {sound['digest']}, SDL's {expected}")


def check_long_sounds(driver, wait, convert_wav, folder, picked):
    """A song of five minutes at 44.1 kHz, 53 MB, plays; then a WAV too large for the page's
    memory, 600 MB, is refused in one line, and the song and the frames go on."""
    song = os.path.join(folder, "five-minutes.wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", song, "synth", "300",
                    "sine", "220:880", "vol", "0.5"], check=True)
    check_sound(driver, wait, convert_wav, folder, "five-minutes.wav", picked)
    huge = os.path.join(folder, "too-large.wav")
    with open(song, "rb") as source, open(huge, "wb") as out:
        header = bytearray(source.read(44))
        header[40:44] = struct.pack("<I", 600_000_000)
        out.write(header)
        out.truncate(44 + 600_000_000)
    before = driver.execute_script("return [demo.sound.bytes, demo.frames]")
    picked(huge)
    wait.until(lambda d: "too-large.wav" in d.find_element("id", "sound").text)
    line = driver.find_element("id", "sound").text
    wait.until(lambda d: d.execute_script(
        "return demo.sound.bytes >= arguments[0] + 65536 && demo.frames >= arguments[1] + 60",
        before[0], before[1]))
    after = driver.execute_script("return demo.sound")
    expected = looped_digest(convert_wav, song, after["bytes"])
    check(line.startswith("Couldn't load too-large.wav: ") and after["name"] == "five-minutes.wav"
          and after["digest"] == expected,
          f"a WAV of 600 MB, too large for the page's memory, is refused in one line, and the song "
          f"and the frames go on: {line!r}; {after['bytes']} bytes of the song mixed, digest "
          f"{after['digest']}, SDL's {expected}")


def check_sounds(driver, address, capture, convert_wav):
    """The page's sound, while it draws its frames, which must still be the native build's."""
    frames = 480
    expected = native_digests(capture, f"1-{frames}")
    driver.get(f"{address}index.html?digests={frames}")
    wait = WebDriverWait(driver, 300, poll_frequency=0.1)
    wait.until(lambda d: d.execute_script("return demo.frames") >= 1)
    # The tune, rendered in the page, is the native build's tune.wav, byte for byte.
    tune = os.path.join(os.path.dirname(capture), "tune.wav")
    wait.until(lambda d: d.execute_script(
        "return demo.sound !== null && demo.sound.bytes >= 65536"))
    sound = driver.execute_script("return demo.sound")
    expected_tune = looped_digest(convert_wav, tune, sound["bytes"])
    check(sound["name"] == "the demo's tune" and sound["digest"] == expected_tune,
          f"the page plays the demo's tune from the start, as the native build renders it: "
          f"{sound['name']}, {sound['bytes']} bytes mixed, digest {sound['digest']}, "
          f"natively {expected_tune}")

    def picked(path):
        """picked with the file input"""
        driver.find_element("id", "sound-file").send_keys(path)

    def dropped(path):
        """dropped onto the page"""
        with open(path, "rb") as wav:
            data = base64.b64encode(wav.read()).decode()
        driver.execute_script("""
            var bytes = Uint8Array.from(atob(arguments[0]), function (c) { return c.charCodeAt(0); });
            var files = new DataTransfer();
            files.items.add(new File([bytes], arguments[1], {type: "audio/wav"}));
            document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: files, bubbles: true,
                                                               cancelable: true}));""",
            data, os.path.basename(path))

    with tempfile.TemporaryDirectory() as folder:
        not_wav = os.path.join(folder, "not-a-sound.wav")
        with open(not_wav, "w") as text:
            text.write("This is a text, not a sound.\n" * 20)
        picked(not_wav)
        wait.until(lambda d: "Couldn't load" in d.find_element("id", "sound").text)
        line = driver.find_element("id", "sound").text
        check(line.startswith("Couldn't load not-a-sound.wav: ") and driver.execute_script(
            "return demo.sound.name") == "the demo's tune",
              f"a file that is no WAV shows the loader's line on the page, naming the file as it "
              f"was given, and the tune plays on: {line!r}")

        for name, rate, channels, bits, seconds, given in [
                ("stereo-16-bit-44100.wav", 44100, 2, 16, 1.3, picked),
                ("mono-8-bit-11025.wav", 11025, 1, 8, 2.1, picked),
                ("mono-16-bit-22050.wav", 22050, 1, 16, 0.7, dropped)]:
            write_wav(os.path.join(folder, name), rate, channels, bits, seconds)
            check_sound(driver, wait, convert_wav, folder, name, given)

        # A file refused while a sound plays leaves that sound playing, its count going on.
        playing = os.path.join(folder, name)
        before = driver.execute_script("return demo.sound")
        picked(not_wav)
        wait.until(lambda d: "Couldn't load" in d.find_element("id", "sound").text)
        wait.until(lambda d: d.execute_script("return demo.sound.bytes") >= before["bytes"] + 65536)
        after = driver.execute_script("return demo.sound")
        expected_after = looped_digest(convert_wav, playing, after["bytes"])
        check(after["digest"] == expected_after,
              f"a file refused while {name} plays leaves it playing: {before['bytes']} bytes mixed "
              f"before, {after['bytes']} after, digest {after['digest']}, SDL's {expected_after}")

        check_long_sounds(driver, wait, convert_wav, folder, picked)

    wait.until(lambda d: d.execute_script("return demo.digests.length") >= frames)
    shown = driver.execute_script("return demo.digests")
    wrong = [n for n in range(1, frames + 1) if shown[n - 1] != expected[n]]
    check(not wrong, f"with the sounds given, the canvas still showed frames 1 to {frames} as "
          "the native build draws them" + (f"; frames {wrong[:10]} differ" if wrong else ""))

    driver.find_element("id", "fullscreen").click()
    screen = driver.execute_script("return [screen.width, screen.height]")
    scale = max(1, min(screen[0] // 320, screen[1] // 240))
    wanted = [f"{320 * scale}px", f"{240 * scale}px"]
    shown = "return [!!document.fullscreenElement, getComputedStyle(canvas).width, " \
            "getComputedStyle(canvas).height]"
    wait_for(driver, 60, lambda d: d.execute_script(shown) == [True] + wanted)
    size = driver.execute_script(shown)
    check(size == [True] + wanted,
          f"fullscreen, the picture is {size[1]} x {size[2]}, the largest whole scale that fits "
          f"a screen of {screen[0]} x {screen[1]}" + ("" if size[0] else ", or it was not shown "
                                                      "fullscreen in a minute"))

    # F leaves fullscreen and a double click comes back to it, as F would.
    fullscreen = "return !!document.fullscreenElement"
    for how, act, wanted_state in [
            ("F", lambda: driver.find_element("tag name", "body").send_keys("f"), False),
            ("a double click", lambda: ActionChains(driver).double_click(
                driver.find_element("id", "canvas")).perform(), True),
            ("F", lambda: driver.find_element("tag name", "body").send_keys("f"), False)]:
        act()
        wait_for(driver, 30, lambda d: d.execute_script(fullscreen) == wanted_state)
        check(driver.execute_script(fullscreen) == wanted_state,
              f"{how} {'shows the picture fullscreen' if wanted_state else 'leaves fullscreen'}")


def check_click_for_sound(driver, address):
    """Where the browser keeps sound off until the person acts, the page says that a click gives
    sound, and a click lets it play."""
    driver.get(f"{address}index.html")
    wait = WebDriverWait(driver, 300, poll_frequency=0.1)
    wait.until(lambda d: d.execute_script("return demo.frames") >= 1)
    wait_for(driver, 30, lambda d: "a click" in d.execute_script("return sound.textContent"))
    before = driver.execute_script("return [Module.soundState(), sound.textContent]")
    check(before[0] == "suspended" and "a click" in before[1],
          f"before a click, the browser keeps the sound off and the page says that a click gives "
          f"sound: {before}")
    driver.find_element("id", "canvas").click()
    wait_for(driver, 30, lambda d: d.execute_script("return Module.soundState()") == "running")
    state = driver.execute_script("return Module.soundState()")
    check(state == "running", f"after a click on the picture, the sound may play: {state}")


def check_touch_screen(driver, address):
    """On a touch screen the page's words say tap, a double tap on the picture shows it
    fullscreen, and the End button ends the demo and its sound."""
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                   "maxTouchPoints": 5})
    driver.get(f"{address}index.html")
    wait = WebDriverWait(driver, 300, poll_frequency=0.1)
    wait.until(lambda d: d.execute_script("return demo.frames") >= 1)
    said = driver.execute_script(
        "return [document.getElementById('controls-said').textContent, "
        "document.getElementById('status').textContent]")
    check("double tap" in said[0] and "Escape" not in said[0] and "Tap End" in said[1],
          f"on a touch screen the page says tap, not press: {said}")
    box = driver.execute_script("var r = canvas.getBoundingClientRect(); "
                                "return [r.left + r.width / 2, r.top + r.height / 2]")
    for _ in range(2):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": box[0], "y": box[1]}]})
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    fullscreen = "return !!document.fullscreenElement"
    wait_for(driver, 30, lambda d: d.execute_script(fullscreen))
    check(driver.execute_script(fullscreen), "a double tap on the picture shows it fullscreen")
    # The End button is beside the picture, which fullscreen shows alone.
    driver.execute_script("if (document.fullscreenElement) document.exitFullscreen()")
    wait_for(driver, 30, lambda d: not d.execute_script(fullscreen))
    driver.find_element("id", "end").click()
    wait_for(driver, 30, lambda d: d.execute_script("return demo.ended"))
    check(driver.execute_script("return demo.ended && SDL.audio === null"),
          "the End button ends the demo, and its sound")


def check_file_page(driver, site):
    """Opened from the file system, the page says at once how to serve it."""
    driver.get("file://" + os.path.abspath(os.path.join(site, "index.html")))
    status = driver.find_element("id", "status").text
    check("served over HTTP" in status and "bash tools/serve-web.sh" in status,
          f"opened from the file system, the page says that it must be served: {status!r}")


def in_browser(autoplay, checks):
    """Runs checks(driver) in a browser of its own, which is stopped whatever happens; returns
    whether the browser started."""
    with tempfile.TemporaryDirectory() as profile:
        try:
            chromium, port = start_chromium(profile, autoplay)
        except BrowserDidNotStart as error:
            check(False, f"the browser started: {error}")
            return False
        try:
            driver = attach_driver(port)
            try:
                checks(driver)
            finally:
                driver.quit()
        except WebDriverException as error:
            message = (error.msg or type(error).__name__).strip().splitlines()[0]
            check(False, f"the browser was driven: {message}")
        finally:
            stop(chromium)
    return True


def main():
    capture, convert_wav, serve_web, screenshot = sys.argv[1:5]
    frames = int(sys.argv[5]) if len(sys.argv) > 5 else 720
    expected = native_digests(capture, f"1-{frames}")
    site = os.path.join(os.path.dirname(serve_web), "..", "build", "web", "site")
    server, address = start_server(serve_web)
    try:
        if not address:
            return 1

        def with_sound(driver):
            check_page(driver, address, capture, frames, expected, screenshot)
            check_sounds(driver, address, capture, convert_wav)
            check_file_page(driver, site)

        if in_browser(True, with_sound):
            in_browser(False, lambda driver: check_click_for_sound(driver, address))
            in_browser(True, lambda driver: check_touch_screen(driver, address))
    finally:
        stop(server)
    print("web: " + ("all passed" if not failures else f"{len(failures)} failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
