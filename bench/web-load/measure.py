#!/usr/bin/python3
"""Page load to the first paint with every control, in headless Chromium:
the editor's page beside a blank page with one check box, loaded by one
browser from 127.0.0.1, each load from nothing (the origin's cache, storage
and service worker are cleared before it, and the server says no-store).
A load is slower right after another page than after the same page, so the
pages are loaded in rounds of one page at a time, and the first load of each
round is not counted.

    measure.py SITE_FOLDER [RUNS]

For each page: the median of the later of the first contentful paint and the
end of parsing (when the page's last control exists), from the start of the
navigation; for the editor also the moment its core is running and answers
a click (ready). Then the ratios of the editor's paint and of its ready to
the blank page's paint (goal: at most 1.5 each) and the size of the .wasm
and .js (goal: at most 300 KB together)."""
import functools
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

site = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a browser that went on to the next page before a file arrived


folder = tempfile.mkdtemp()
served = os.path.join(folder, "site")
shutil.copytree(site, served)
shutil.copy(os.path.join(os.path.dirname(__file__), "blank.html"), served)
handler = functools.partial(Quiet, directory=served)
handler.extensions_map = {**Quiet.extensions_map, ".wasm": "application/wasm"}
server = Server(("127.0.0.1", 0), handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = "http://127.0.0.1:%d/" % server.server_address[1]

TIMES = """
const done = arguments[0];
const look = () => {
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  const navigation = performance.getEntriesByType('navigation')[0];
  const ready = performance.getEntriesByName('editor-ready')[0];
  const wantsReady = typeof Module !== 'undefined' || document.querySelector('script');
  if (!paint || !navigation || navigation.domInteractive === 0 || (wantsReady && !ready)) return setTimeout(look, 20);
  done([Math.max(paint.startTime, navigation.domInteractive), ready ? ready.startTime : null,
        document.querySelectorAll('input, select, button, [role=combobox]').length]);
};
look();
"""


def browser():
    options = webdriver.ChromeOptions()
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=800,600"]:
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(30)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    return driver


def load(driver, page):
    # What the last page started after its load (the service worker keeping
    # its files) ends before the next begins.
    time.sleep(0.5)
    driver.get("about:blank")
    driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": base.rstrip("/"), "storageTypes": "all"})
    driver.get(base + page)
    return driver.execute_async_script(TIMES)


driver = browser()
load(driver, "blank.html")  # the browser's own first start is no page's
editor, ready, blank = [], [], []
ROUND = 4
while len(editor) < runs:
    load(driver, "index.html")
    for _ in range(ROUND):
        painted, running, controls = load(driver, "index.html")
        editor.append(painted)
        ready.append(running)
    load(driver, "blank.html")
    for _ in range(ROUND):
        painted, _, _ = load(driver, "blank.html")
        blank.append(painted)
driver.quit()
server.shutdown()
shutil.rmtree(folder)

ratio = statistics.median(editor) / statistics.median(blank)
ready_ratio = statistics.median(ready) / statistics.median(blank)
size = sum(os.path.getsize(os.path.join(site, name))
           for name in ("morvane-hdr-editor.js", "morvane-hdr-editor.wasm"))
print("runs: %d of each page, each from nothing" % len(editor))
print("blank page, one check box: first paint with it %.1f ms (median)" % statistics.median(blank))
print("editor page, %d form controls: first paint with all %.1f ms, ready %.1f ms (medians)"
      % (controls, statistics.median(editor), statistics.median(ready)))
print("paint ratio: %.2f (goal: at most 1.5)" % ratio)
print("ready ratio: %.2f (goal: at most 1.5)" % ready_ratio)
print(".wasm + .js: %d bytes = %.1f KB (goal: at most 300 KB)" % (size, size / 1024))
sys.exit(0 if ratio <= 1.5 and ready_ratio <= 1.5 and size <= 300 * 1024 else 1)
