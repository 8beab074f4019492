#!/usr/bin/python3
"""The web page in a real browser: headless Chromium driven by Selenium,
against the page served on 127.0.0.1 from the built folder, with real key and
mouse input. Headers are opened through the file input and saved through the
download; the in-place save runs on a file of the browser's private file
system, opened as a dropped file handle would be, and drops of folders
likewise.

    edit_file.py SITE_FOLDER PICTURE_FOLDER FIXTURE

FIXTURE is tests/support's fixture program, which makes the headers and the
bytes a save should leave as the other tests make them.
"""
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, PICTURES, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]

SIZE_WARNING = "Warning: File Size Mismatch!\nDo you want continue?"
CHANGED = "The file was changed by another program since it was opened; use Reset to open it again."
PICKED_CHANGED = "The file was changed since it was picked; open it again."

# The Tab order of the window.
TAB_ORDER = (
    ["edtFileName", "btnOpen", "btnSave", "btnReset", "btnClose", "chkFogOfWar", "chkGodMode"]
    + ["chkHut", "chkGuardTower", "chkTemple", "chkSpyTrainingHut", "chkWarriorTrainingHut",
       "chkFireWarriorTrainingHut", "chkBoatHouse", "chkBallonHut"]
    + ["chkBlast", "chkLightning", "chkTornado", "chkSwarm", "chkInvisibility", "chkHipnotise", "chkFireStorm",
       "chkGhostArmy", "chkErode", "chkSwamp", "chkLandBridge", "chkAngelOfDeth", "chkEarthQuake", "chkFlatten",
       "chkVolcano", "chkConvert", "chkMagicalShield"]
    + ["cbObjectBank", "cbMapTexture"])


def fixture(command, *arguments, before=None):
    """The bytes the fixture program writes for command, given before as the
    file it starts from, if any."""
    with tempfile.TemporaryDirectory() as folder:
        before_path, path = os.path.join(folder, "before.hdr"), os.path.join(folder, "made.hdr")
        files = [path]
        if before is not None:
            with open(before_path, "wb") as file:
                file.write(before)
            files = [before_path, path]
        subprocess.run([FIXTURE, command, *files, *(str(a) for a in arguments)], check=True)
        with open(path, "rb") as file:
            return file.read()


def header(size, seed):
    """Bytes that differ from place to place, with known fields: Blast and
    the spell bit 18 that no box owns, the Boat House read from bit 14, map
    texture "Z", object bank "5", both switches."""
    return fixture("header", size, seed, 0x00040004, 0x4000, 0x23, 6, 3)


def saved(before, spells, buildings, texture, bank, misc):
    """What a save of these field values makes of before: twelve bytes
    change, and the file grows to 100 bytes when it was shorter."""
    return fixture("saved", spells, buildings, texture, bank, misc, before=before)


class Requests(http.server.SimpleHTTPRequestHandler):
    """Serves the site and notes every request."""
    seen = []

    def log_message(self, *args):
        Requests.seen.append(self.path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class WebPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.downloads = os.path.join(cls.folder.name, "downloads")
        os.mkdir(cls.downloads)
        cls.serve(0)

        options = webdriver.ChromeOptions()
        for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=800,600"]:
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"download.default_directory": cls.downloads,
                                                  "download.prompt_for_download": False})
        options.binary_location = "/usr/bin/chromium"
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.get("http://127.0.0.1:%d/" % cls.server.server_address[1])
        # Loaded: the core is running and the service worker keeps the files.
        cls.driver.set_script_timeout(30)
        cls.wait_until_loaded()
        cls.requestsAtLoad = len(Requests.seen)

    @classmethod
    def serve(cls, port):
        handler = functools.partial(Requests, directory=SITE)
        handler.extensions_map = {**Requests.extensions_map, ".wasm": "application/wasm"}
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.folder.cleanup()

    @classmethod
    def wait_until_loaded(cls):
        """The core runs and the service worker has kept the page's files."""
        cls.driver.execute_async_script("""
            const done = arguments[0];
            Promise.all([
              new Promise((ready) => {
                const look = () => performance.getEntriesByName('editor-ready').length ? ready() : setTimeout(look, 20);
                look();
              }),
              navigator.serviceWorker.ready,
            ]).then(() => done());""")
        time.sleep(0.5)

    # --- helpers ----------------------------------------------------------------
    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def wait(self, condition, what):
        WebDriverWait(self.driver, 10).until(lambda driver: condition(), message=what)

    def click(self, id):
        ActionChains(self.driver).move_to_element(self.element(id)).click().perform()

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def press(self, *keys):
        """The last key, with the ones before it held down."""
        chain = ActionChains(self.driver)
        for key in keys[:-1]:
            chain.key_down(key)
        chain.send_keys(keys[-1])
        for key in keys[:-1]:
            chain.key_up(key)
        chain.perform()

    def write_file(self, name, data):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def open_file(self, path):
        self.element("filePicker").send_keys(path)

    def message(self):
        """The text of the message box once it shows, its detail and icon."""
        self.wait(lambda: self.element("messageBox").get_attribute("open") is not None, "a message box")
        return self.driver.execute_script("""
            const text = (id) => document.getElementById(id).textContent;
            return [text('messageText'), text('messageDetail'),
                    document.getElementById('messageIcon').className,
                    document.activeElement.id];""")

    def drop_file(self, name, data):
        """A file dropped on the page as a file manager drops it: over the
        message box when one is up."""
        self.driver.execute_script("""
            const [name, bytes] = arguments;
            const data = new DataTransfer();
            data.items.add(new File([Uint8Array.from(bytes)], name));
            const target = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
            for (const type of ['dragenter', 'dragover', 'drop']) {
              target.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true, dataTransfer: data}));
            }""", name, list(data))

    def message_closed(self):
        self.wait(lambda: self.element("messageBox").get_attribute("open") is None, "the box closes")

    def ticked(self):
        return {id for id in TAB_ORDER if id.startswith("chk") and self.element(id).is_selected()}

    def shown_entries(self):
        return self.driver.execute_script(
            "return ['cbMapTexture', 'cbObjectBank'].map((id) => document.getElementById(id).selectedIndex - 1);")

    def downloaded(self, name):
        path = os.path.join(self.downloads, name)
        self.wait(lambda: os.path.exists(path), "the download of " + name)
        with open(path, "rb") as file:
            data = file.read()
        os.remove(path)
        return data

    def assertNoRequestSinceLoad(self):
        self.assertEqual(Requests.seen[self.requestsAtLoad:], [])

    # --- the tests --------------------------------------------------------------
    def test_window(self):
        """Places and sizes in CSS pixels, the Tab order, and Enter and
        Escape pressing no button."""
        rect = lambda id: self.driver.execute_script("""
            const window = document.getElementById('MorvaneHdrEdt').getBoundingClientRect();
            const box = document.getElementById(arguments[0]).getBoundingClientRect();
            return [box.left - window.left, box.top - window.top, box.width, box.height];""", id)
        # The page's policy lets its start script run: the core's code was
        # compiled from the first moment.
        self.assertTrue(self.driver.execute_script("return Module.compiledCore instanceof Promise"))
        self.assertEqual(rect("MorvaneHdrEdt")[2:], [522, 371])
        self.assertEqual(rect("btnSave"), [96, 56, 73, 17])
        self.assertEqual(rect("cbMapTexture"), [368, 160, 137, 21])
        self.assertEqual(rect("o__"), [370, 56, 132, 64])
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('label[for=chkGhostArmy]').textContent"), "Ghost Army (multiplayer)")
        self.assertEqual(self.element("txtWarn").value_of_css_property("color"), "rgba(255, 0, 0, 1)")
        # A label that keeps its right edge: its text ends where the box does.
        self.assertAlmostEqual(self.driver.execute_script("""
            const text = document.createRange();
            text.selectNodeContents(document.getElementById('txtORBEK'));
            return text.getBoundingClientRect().right
                   - document.getElementById('MorvaneHdrEdt').getBoundingClientRect().left;"""), 510, delta=0.5)
        # On a phone 390 px wide the whole window shows, scaled down, and the
        # page scrolls no way but down.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
        try:
            self.assertEqual(self.driver.execute_script("""
                const window = document.querySelector('.window').getBoundingClientRect();
                return [window.left >= 0, window.right <= innerWidth, window.width > 360,
                        document.documentElement.scrollWidth];"""), [True, True, True, 390])
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        self.element("edtFileName").click()
        visited = [self.driver.switch_to.active_element.get_attribute("id")]
        for _ in TAB_ORDER[1:]:
            self.keys(Keys.TAB)
            visited.append(self.driver.switch_to.active_element.get_attribute("id"))
        self.assertEqual(visited, TAB_ORDER)

        # With a file open, Enter or Escape on the focused Save saves nothing.
        self.open_file(self.write_file("keys.hdr", header(616, 3)))
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "keys.hdr", "the file opens")
        self.element("btnSave").send_keys(Keys.ENTER)
        self.element("btnSave").send_keys(Keys.ESCAPE)
        time.sleep(0.5)
        self.assertIsNone(self.element("messageBox").get_attribute("open"))
        self.assertEqual(os.listdir(self.downloads), [])
        self.assertNoRequestSinceLoad()

    def test_edit_and_save_by_download(self):
        """Open, tick and pick with keys and the mouse, Save: the download is
        the file with twelve bytes changed by the format's rules, and a
        picked entry shows its own picture."""
        before = header(616, 1)
        self.open_file(self.write_file("level.hdr", before))
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "level.hdr", "the file opens")
        self.assertEqual(self.ticked(), {"chkBlast", "chkBoatHouse", "chkFogOfWar", "chkGodMode"})
        self.assertEqual(self.shown_entries(), [35, 4])

        self.click("chkLightning")                      # ticks Lightning (bit 3)
        self.element("chkBlast").send_keys(Keys.SPACE)  # unticks Blast
        self.click("chkGodMode")                        # unticks God Mode
        texture = self.element("cbMapTexture")
        texture.send_keys("A")                          # map texture "A": 10
        self.click("cbObjectBank")                      # drops the list
        self.click("cbObjectBank-1")                    # object bank "2": code 3
        self.assertEqual(self.shown_entries(), [10, 1])

        # The preview shows the picture t0a, as the browser decodes it.
        with open(os.path.join(PICTURES, "t0a.jpg"), "rb") as file:
            expected = list(file.read())
        self.wait(lambda: self.element("t__").get_attribute("aria-description") == "Map texture A",
                  "the preview follows")
        same = self.driver.execute_async_script("""
            const [expected, done] = arguments;
            const shown = document.getElementById('t__');
            const reference = new Image();
            reference.src = URL.createObjectURL(new Blob([Uint8Array.from(expected)], {type: 'image/jpeg'}));
            const pixels = (image) => {
              const canvas = document.createElement('canvas');
              canvas.width = image.naturalWidth;
              canvas.height = image.naturalHeight;
              const context = canvas.getContext('2d');
              context.drawImage(image, 0, 0);
              return context.getImageData(0, 0, canvas.width, canvas.height).data.join();
            };
            Promise.all([shown.decode(), reference.decode()]).then(() =>
              done([shown.naturalWidth, shown.naturalHeight, shown.width, pixels(shown) === pixels(reference)]));""",
            expected)
        self.assertEqual(same, [135, 120, 135, True])

        self.click("btnSave")
        self.assertEqual(self.message(), ["Saved!", "", "icon information", "messageOk"])
        self.keys(Keys.ENTER)
        self.message_closed()
        first = saved(before, spells=0x8, buildings=0x2000, texture=10, bank=3, misc=0x1)
        self.assertEqual(self.downloaded("level.hdr"), first)

        # The next save starts from what the last one saved, and so does Reset.
        self.click("chkHut")
        self.click("btnSave")
        self.assertEqual(self.message()[0], "Saved!")
        self.keys(Keys.ENTER)
        self.message_closed()
        self.assertEqual(self.downloaded("level.hdr"), saved(first, spells=0x8, buildings=0x2002, texture=10, bank=3,
                                                             misc=0x1))
        self.click("chkHut")
        self.click("btnReset")
        self.wait(lambda: self.element("chkHut").is_selected(), "Reset shows what was saved")
        self.assertNoRequestSinceLoad()

    def test_lists_by_keys(self):
        """Each key steps the list as the window's does, closed and dropped,
        and every step is a pick: the preview follows at once. From nothing
        chosen the first step lands on the first entry, End on the last."""
        texture = lambda: self.element("cbMapTexture")
        state = lambda: self.driver.execute_script("""
            const combo = document.getElementById('cbMapTexture');
            return [combo.selectedIndex - 1, combo.getAttribute('aria-expanded'),
                    !document.getElementById('cbMapTexture-entries').hidden, combo.textContent];""")
        labels = [str(n) for n in range(10)] + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
        self.open_file(self.write_file("lists.hdr", header(616, 8)))
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "lists.hdr", "the file opens")
        self.assertEqual(self.shown_entries(), [35, 4])
        texture().click()  # drops the list
        self.keys(Keys.ESCAPE)
        self.assertEqual(state(), [35, "false", False, "Z"])

        steps = [  # keys, then the entry and whether the list is dropped
            ((Keys.HOME,), 0, False), ((Keys.DOWN,), 1, False), ((Keys.RIGHT,), 2, False),
            ((Keys.END,), 35, False), ((Keys.PAGE_UP,), 28, False), ((Keys.UP,), 27, False),
            ((Keys.LEFT,), 26, False), (("c",), 12, False), (("5",), 5, False),
            ((Keys.ALT, Keys.DOWN), 5, True), ((Keys.DOWN,), 6, True), ((Keys.PAGE_DOWN,), 13, True),
            (("k",), 20, True), ((Keys.ENTER,), 20, False), ((Keys.F4,), 20, True), ((Keys.HOME,), 0, True),
            ((Keys.ESCAPE,), 0, False), ((Keys.ALT, Keys.UP), 0, True), ((Keys.END,), 35, True),
            ((Keys.ALT, Keys.UP), 35, False), ((Keys.PAGE_DOWN,), 35, False),
        ]
        for keys, entry, dropped in steps:
            self.press(*keys)
            self.assertEqual(state(), [entry, str(dropped).lower(), dropped, labels[entry]], keys)
            self.wait(lambda: self.element("t__").get_attribute("aria-description") == "Map texture " + labels[entry],
                      "the preview follows %r" % (keys,))

        # Dropped, eight rows show and the chosen one is among them; the box
        # keeps the focus and names the chosen entry as its active one.
        self.keys(Keys.F4)
        self.assertEqual(self.driver.execute_script("""
            const box = document.getElementById('cbMapTexture-entries');
            const rows = [...box.children].filter((row) => row.offsetTop >= box.scrollTop
                && row.offsetTop + row.offsetHeight <= box.scrollTop + box.clientHeight);
            return [rows.length, rows.at(-1).textContent, document.activeElement.id,
                    document.activeElement.getAttribute('aria-activedescendant'), box.getAttribute('role'),
                    box.getAttribute('aria-label')];"""), [8, "Z", "cbMapTexture", "cbMapTexture-35", "listbox",
                                                           "Map Texture"])
        self.keys(Keys.TAB)  # the focus leaves: the list closes
        self.assertEqual(state()[1:3], ["false", False])

        # Closed with nothing chosen: a step lands on the first entry, End
        # on the last; the mouse picks an entry and closes the list.
        self.click("btnClose")
        self.assertEqual(state(), [-1, "false", False, ""])
        self.element("cbObjectBank").send_keys(Keys.UP)
        self.wait(lambda: self.element("o__").get_attribute("aria-description") == "Object bank 1", "first entry")
        self.click("btnClose")
        texture().send_keys(Keys.END)
        self.assertEqual(state()[0], 35)
        self.click("cbMapTexture")
        self.click("cbMapTexture-3")
        self.assertEqual(state(), [3, "false", False, "3"])
        self.wait(lambda: self.element("t__").get_attribute("aria-description") == "Map texture 3", "a click picks")
        self.assertEqual(self.driver.execute_script("""
            const combo = document.getElementById('cbMapTexture');
            return [combo.getAttribute('role'), combo.getAttribute('aria-label')];"""), ["combobox", "Map Texture"])

    def test_size_question(self):
        """A 615-byte file asks first, No the default: No leaves the ticks as
        they were and no file open; Yes loads it, and a save grows nothing.
        The box is modal: a drop meanwhile opens nothing."""
        self.click("btnClose")
        self.click("chkHut")
        before = header(615, 2)
        path = self.write_file("short.hdr", before)

        self.open_file(path)
        self.assertEqual(self.message(), [SIZE_WARNING, "", "icon warning", "messageNo"])
        self.keys(Keys.ENTER)
        self.message_closed()
        self.assertEqual(self.element("edtFileName").get_attribute("value"), "")
        self.assertEqual(self.ticked(), {"chkHut"})
        self.assertEqual(self.shown_entries(), [-1, -1])
        self.click("btnSave")
        time.sleep(0.3)
        self.assertIsNone(self.element("messageBox").get_attribute("open"))

        # A drop while the box is up is refused, not opened once it closes.
        self.open_file(path)
        self.message()
        self.drop_file("dropped.hdr", header(616, 5))
        self.click("messageYes")
        self.message_closed()
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "short.hdr", "the file opens")
        time.sleep(0.3)
        self.assertEqual(self.element("edtFileName").get_attribute("value"), "short.hdr")
        self.assertIsNone(self.element("messageBox").get_attribute("open"))
        self.assertEqual(self.ticked(), {"chkBlast", "chkBoatHouse", "chkFogOfWar", "chkGodMode"})
        self.click("btnSave")
        self.assertEqual(self.message()[0], "Saved!")
        self.click("messageOk")
        self.message_closed()
        self.assertEqual(self.downloaded("short.hdr"),
                         saved(before, spells=0x4, buildings=0x2000, texture=35, bank=6, misc=0x3))
        # With no box up, the same drop opens its file.
        self.drop_file("dropped.hdr", header(616, 5))
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "dropped.hdr", "the drop opens")
        self.assertNoRequestSinceLoad()

    def test_save_in_place(self):
        """A file opened with a handle is written in place, every other byte
        kept, and again; once another program changed it, Save writes nothing
        and says why."""
        before = header(616, 4)
        self.driver.execute_async_script("""
            const [bytes, done] = arguments;
            navigator.storage.getDirectory()
              .then((folder) => folder.getFileHandle('inplace.hdr', {create: true}))
              .then(async (handle) => {
                const writable = await handle.createWritable();
                await writable.write(Uint8Array.from(bytes));
                await writable.close();
                window.testHandle = handle;
                Module.dropHandles([handle]);
                done();
              });""", list(before))
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "inplace.hdr", "the file opens")
        self.assertIn("in place", self.element("saveWay").text)
        self.click("chkTemple")  # bit 5 of the buildings
        self.click("btnSave")
        self.assertEqual(self.message()[0], "Saved!")
        self.click("messageOk")
        self.message_closed()
        on_disk = lambda: bytes(self.driver.execute_async_script("""
            const done = arguments[0];
            window.testHandle.getFile().then((file) => file.arrayBuffer())
              .then((buffer) => done(Array.from(new Uint8Array(buffer))));"""))
        self.assertEqual(on_disk(), saved(before, spells=0x4, buildings=0x2020, texture=35, bank=6, misc=0x3))

        # Save after Save: the file holds what the last save wrote.
        self.click("chkGuardTower")  # bit 4
        self.click("btnSave")
        self.assertEqual(self.message()[0], "Saved!")
        self.click("messageOk")
        self.message_closed()
        after = saved(before, spells=0x4, buildings=0x2030, texture=35, bank=6, misc=0x3)
        self.assertEqual(on_disk(), after)

        # Another program writes the file: its last-modified time changes.
        time.sleep(0.05)
        self.driver.execute_async_script("""
            const done = arguments[0];
            window.testHandle.createWritable({keepExistingData: true})
              .then(async (writable) => { await writable.write({type: 'write', position: 200, data: new Uint8Array([7])});
                                          await writable.close(); done(); });""")
        changed = after[:200] + b"\x07" + after[201:]
        self.click("chkHut")
        self.click("btnSave")
        self.assertEqual(self.message()[:3], ['Cannot Write File "inplace.hdr" !', CHANGED, "icon error"])
        self.keys(Keys.ESCAPE)
        self.message_closed()
        self.assertEqual(on_disk(), changed)

        # Another program writes the file while the save writes its copy,
        # after the save read the file: the copy is thrown away and the other
        # program's byte stays. The page holds a handle that lets the other
        # program in right after the save's write.
        self.driver.execute_async_script("""
            const done = arguments[0];
            const real = window.testHandle;
            const otherProgramWrites = async () => {
              const other = await real.createWritable({keepExistingData: true});
              await other.write({type: 'write', position: 300, data: new Uint8Array([9])});
              await other.close();
            };
            window.handleChangedWhileWritten = {
              kind: 'file', name: 'between.hdr',
              getFile: () => real.getFile(),
              queryPermission: (mode) => real.queryPermission(mode),
              requestPermission: (mode) => real.requestPermission(mode),
              createWritable: async (options) => {
                const writable = await real.createWritable(options);
                return {write: async (data) => { await writable.write(data); await otherProgramWrites(); },
                        abort: () => writable.abort(), close: () => writable.close()};
              },
            };
            Module.dropHandles([window.handleChangedWhileWritten]);
            done();""")
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "between.hdr", "the file opens")
        self.click("chkTemple")
        self.click("btnSave")
        self.assertEqual(self.message()[:3], ['Cannot Write File "between.hdr" !', CHANGED, "icon error"])
        self.keys(Keys.ESCAPE)
        self.message_closed()
        self.assertEqual(on_disk(), changed[:300] + b"\x09" + changed[301:])
        self.assertEqual(os.listdir(self.downloads), [])
        self.assertNoRequestSinceLoad()

    def test_drops(self):
        """A drop opens its first file, in place where it comes with a handle;
        folders and items that are no file are passed over, and a drop of
        nothing else leaves the open file open."""
        self.open_file(self.write_file("open.hdr", header(616, 8)))
        shown = lambda: self.element("edtFileName").get_attribute("value")
        self.wait(lambda: shown() == "open.hdr", "the file opens")
        ticked = self.ticked()
        self.driver.execute_async_script("""
            const done = arguments[0];
            navigator.storage.getDirectory()
              .then((root) => root.getDirectoryHandle('Levels', {create: true}))
              .then((folder) => { window.droppedFolder = folder; Module.dropHandles([folder, null]); done(); });""")
        time.sleep(0.5)
        self.assertEqual(shown(), "open.hdr")
        self.assertEqual(self.ticked(), ticked)
        self.assertIsNone(self.element("messageBox").get_attribute("open"))

        # An address and a file dropped together: the file opens.
        self.driver.execute_script("""
            const [bytes] = arguments;
            const data = new DataTransfer();
            data.items.add('https://example.com/level.hdr', 'text/uri-list');
            data.items.add(new File([Uint8Array.from(bytes)], 'behind.hdr'));
            const target = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
            for (const type of ['dragenter', 'dragover', 'drop']) {
              target.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true, dataTransfer: data}));
            }""", list(header(616, 9)))
        self.wait(lambda: shown() == "behind.hdr", "the dropped file opens")
        self.assertIn("download", self.element("saveWay").text)

        # A folder, nothing, then a file with a handle: the file opens in place.
        self.driver.execute_async_script("""
            const [bytes, done] = arguments;
            window.droppedFolder.getFileHandle('dropped.hdr', {create: true})
              .then(async (handle) => {
                const writable = await handle.createWritable();
                await writable.write(Uint8Array.from(bytes));
                await writable.close();
                Module.dropHandles([window.droppedFolder, null, handle]);
                done();
              });""", list(header(616, 10)))
        self.wait(lambda: shown() == "dropped.hdr", "the dropped handle opens")
        self.assertIn("in place", self.element("saveWay").text)
        self.assertIsNone(self.element("messageBox").get_attribute("open"))
        self.assertNoRequestSinceLoad()

    def test_picked_file_changed_on_disk(self):
        """Without a handle the browser no longer reads a picked file once it
        changed on disk: Save writes nothing and Reset keeps the file open
        with the edits on screen, both saying why."""
        path = self.write_file("picked.hdr", header(616, 6))
        self.open_file(path)
        self.wait(lambda: self.element("edtFileName").get_attribute("value") == "picked.hdr", "the file opens")
        self.click("chkHut")
        edited = self.ticked()
        self.assertIn("chkHut", edited)
        other = header(616, 7)
        self.write_file("picked.hdr", other)
        later = time.time() + 10
        os.utime(path, (later, later))

        self.click("btnSave")
        self.assertEqual(self.message()[:3], ['Cannot Write File "picked.hdr" !', PICKED_CHANGED, "icon error"])
        self.keys(Keys.ENTER)
        self.message_closed()
        self.click("btnReset")
        self.assertEqual(self.message()[:3], ['Cannot Read File "picked.hdr" !', PICKED_CHANGED, "icon error"])
        self.keys(Keys.ENTER)
        self.message_closed()
        self.assertEqual(self.element("edtFileName").get_attribute("value"), "picked.hdr")
        self.assertEqual(self.ticked(), edited)
        with open(path, "rb") as file:
            self.assertEqual(file.read(), other)
        self.assertEqual(os.listdir(self.downloads), [])
        self.assertNoRequestSinceLoad()

    def test_works_offline_once_loaded(self):
        """With the server gone, the page opens again and edits a file."""
        port = self.server.server_address[1]
        self.server.shutdown()
        self.server.server_close()
        try:
            self.driver.refresh()
            self.wait_until_loaded()
            before = header(616, 5)
            self.open_file(self.write_file("offline.hdr", before))
            self.wait(lambda: self.element("edtFileName").get_attribute("value") == "offline.hdr", "the file opens")
            self.click("chkVolcano")  # bit 16 of the spells
            self.click("btnSave")
            self.assertEqual(self.message()[0], "Saved!")
            self.click("messageOk")
            self.assertEqual(self.downloaded("offline.hdr"),
                             saved(before, spells=0x10004, buildings=0x2000, texture=35, bank=6, misc=0x3))
        finally:
            self.serve(port)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
