"""The web build in a real browser: Debian's Chromium, headless, driven by Selenium through
chromedriver, loads the site from tools/serve-web.sh on 127.0.0.1 and checks that

  - the canvas shows, frame after frame, the native capture tool's frames, byte for byte;
  - Escape ends the demo after exactly one more frame, which is the right frame, and the page says
    that it ended;
  - the page reports no error in its console.

It waits on the page's own account of the frames it drew (window.demo, src/web/page.html), never
on time alone, and every wait has a limit. It saves a screenshot of the page. The server and the
browser it starts are stopped whatever happens, and it reaches both at 127.0.0.1, so that it needs
no name for this machine.

usage: web-page-test.py CAPTURE SERVE_WEB SCREENSHOT [FRAMES]
The browser is /usr/bin/chromium, or $CHROMIUM, and its driver /usr/bin/chromedriver, or
$CHROMEDRIVER.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

failures = []


def check(condition, message):
    print(("ok: " if condition else "FAIL: ") + message, flush=True)
    if not condition:
        failures.append(message)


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


def start_chromium(profile):
    """Headless Chromium, in a process group of its own, with its DevTools at 127.0.0.1; returns
    the process and the port, which it writes to the profile once it listens. chromedriver starts
    the browser itself only to reach it at the name localhost."""
    command = [os.environ.get("CHROMIUM", "/usr/bin/chromium")]
    # As root, in a machine without a display or a network: no sandbox, no GPU, and none of the
    # browser's own traffic.
    command += ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--mute-audio", "--window-size=1280,1024",
                f"--user-data-dir={profile}", "--remote-debugging-address=127.0.0.1",
                "--remote-debugging-port=0", "about:blank"]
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
    last_digest = driver.execute_script("return canvasDigest()")
    check(last_digest == native_digests(capture, str(last))[last],
          f"the canvas keeps showing frame {last}")
    status = driver.find_element("id", "status").text
    check("ended" in status, f"the page says that the demo ended: {status!r}")

    drawn = sorted(driver.execute_script("return demo.drawnMs"))
    print(f"web: the page drew a frame in {drawn[len(drawn) // 2]:.3f} ms, the median of the last "
          f"{len(drawn)}, without the browser's wait for the display", flush=True)

    log = driver.get_log("browser")
    for entry in log:
        print(f"console: {entry['level']}: {entry['message']}")
    errors = [entry for entry in log if entry["level"] == "SEVERE"]
    check(not errors, "no error in the page's console")


def main():
    capture, serve_web, screenshot = sys.argv[1:4]
    frames = int(sys.argv[4]) if len(sys.argv) > 4 else 720
    expected = native_digests(capture, f"1-{frames}")
    server, address = start_server(serve_web)
    try:
        if not address:
            return 1
        with tempfile.TemporaryDirectory() as profile:
            try:
                chromium, port = start_chromium(profile)
            except BrowserDidNotStart as error:
                check(False, f"the browser started: {error}")
                return 1
            try:
                driver = attach_driver(port)
                try:
                    check_page(driver, address, capture, frames, expected, screenshot)
                finally:
                    driver.quit()
            except WebDriverException as error:
                message = (error.msg or type(error).__name__).strip().splitlines()[0]
                check(False, f"the browser was driven: {message}")
            finally:
                stop(chromium)
    finally:
        stop(server)
    print("web: " + ("all passed" if not failures else f"{len(failures)} failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
