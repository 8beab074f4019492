// The page around the editor core (web/main.cpp and web/WebView.cpp in the
// .wasm): it picks, reads and writes header files in the browser, shows the
// message boxes and the previews, and hands the controls' clicks and picks to
// the core. Every rule of the editor lives in the core; this file moves
// bytes, clicks and pictures. It ends the .js that em++ writes (--post-js).
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);

  // ---- Header files the user picked ----------------------------------------
  // Each pick is kept under a path of its own, "<n>/<name>", so that two
  // files of one name never meet; the core holds that path as the current
  // file. A pick through the File System Access API holds a handle: it is
  // read anew at every open, and a save writes the changes into it in place.
  // Any other pick (the file input, a drop without a handle) holds the File
  // as picked, and a save downloads the edited file under the same name; the
  // pick then holds the edited bytes, as a file saved in place holds them,
  // so that Reset and the next save start from what was saved. A file's
  // identity is its pick. Whether a file changed since it was opened the core
  // sees from its size and first bytes, which a save reads again. A save in
  // place reads the whole file at its start and compares it again just
  // before the browser puts the written copy in place, so that another
  // program's change meanwhile is not lost. A browser refuses to read a
  // picked File once the file changed on disk; only a new pick reads it.
  const canWriteInPlace = typeof window.showOpenFilePicker === 'function';
  const picks = new Map();
  let pickCount = 0;

  // The reasons the core knows (FileError), from the browser's errors about
  // a pick.
  function fileErrorOf(error, pick) {
    switch (error && error.name) {
      case 'NotFoundError': return 'NotFound';
      case 'NotAllowedError':
      case 'SecurityError': return 'AccessDenied';
      case 'NoModificationAllowedError': return 'Locked';
      case 'QuotaExceededError': return 'NoSpace';
      case 'TypeMismatchError': return 'IsFolder';
      case 'NotReadableError': return pick && !pick.handle ? 'ChangedSincePicked' : 'InputOutput';
      default: return 'Other';
    }
  }

  async function mayWrite(handle) {
    const mode = {mode: 'readwrite'};
    return await handle.queryPermission(mode) === 'granted' || await handle.requestPermission(mode) === 'granted';
  }

  async function bytesOf(blob) {
    return new Uint8Array(await blob.arrayBuffer());
  }

  function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // A change is {offset, bytes}, bytes written at offset, or {length}, the
  // file cut to that length. read is every byte of the file as the save read
  // it at its start. Returns '' or the reason the file was left as it is.
  async function changeInPlace(handle, changes, read) {
    // The browser writes into a copy of the file and puts it in place on
    // close, or not at all; the copy starts as the file is, so every other
    // byte stays. Just before that, the file must still be as read.
    const writable = await handle.createWritable({keepExistingData: true});
    try {
      for (const change of changes) {
        await writable.write(change.bytes ? {type: 'write', position: change.offset, data: change.bytes}
                                          : {type: 'truncate', size: change.length});
      }
      if (!sameBytes(await bytesOf(await handle.getFile()), read)) {
        await writable.abort();
        return 'ChangedDuringSave';
      }
    } catch (error) {
      await writable.abort().catch(() => {});
      throw error;
    }
    await writable.close();
    return '';
  }

  async function changedBytes(file, changes) {
    let bytes = await bytesOf(file);
    for (const change of changes) {
      const end = change.bytes ? Math.max(bytes.length, change.offset + change.bytes.length) : change.length;
      if (end !== bytes.length) {
        const resized = new Uint8Array(end);
        resized.set(bytes.subarray(0, Math.min(end, bytes.length)));
        bytes = resized;
      }
      if (change.bytes) bytes.set(change.bytes, change.offset);
    }
    return bytes;
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  Module['headerFiles'] = {
    async open(path, forSave) {
      const pick = picks.get(path);
      if (!pick) return {error: 'NotFound'};
      if (pick.folder) return {error: 'IsFolder'};
      try {
        if (pick.handle && forSave && !await mayWrite(pick.handle)) return {error: 'AccessDenied'};
        pick.opened = pick.handle ? await pick.handle.getFile() : pick.file;
        // A save in place reads the whole file now, and reads it from here.
        pick.read = pick.handle && forSave ? await bytesOf(pick.opened) : null;
        if (pick.read) pick.opened = new Blob([pick.read]);
        return {size: pick.opened.size, volume: 0, index: pick.number};
      } catch (error) {
        return {error: fileErrorOf(error, pick)};
      }
    },
    async read(path, offset, length) {
      const pick = picks.get(path);
      try {
        return await bytesOf(pick.opened.slice(offset, offset + length));
      } catch (error) {
        return {error: fileErrorOf(error, pick)};
      }
    },
    async commit(path, changes) {
      const pick = picks.get(path);
      try {
        if (pick.handle) {
          return await changeInPlace(pick.handle, changes, pick.read);
        } else {
          const bytes = await changedBytes(pick.opened, changes);
          download(pick.name, bytes);
          pick.file = new File([bytes], pick.name, {type: 'application/octet-stream'});
        }
        return '';
      } catch (error) {
        return fileErrorOf(error, pick);
      }
    },
  };

  // ---- The core's commands, one at a time ----------------------------------
  // A command that waits for the user or the browser holds the core until it
  // ends; clicks meanwhile wait their turn, as they would in a window.
  let runtimeReady;
  const ready = new Promise((resolve) => { runtimeReady = resolve; });
  Module['onRuntimeInitialized'] = () => {
    performance.mark('editor-ready');
    runtimeReady();
  };
  let queue = ready;

  // Runs first() (when given) and then the core's command name, after every
  // command before it has ended.
  function command(name, texts = [], first = () => {}) {
    queue = queue
      .then(() => {
        first();
        return Module.ccall(name, null, texts.map(() => 'string'), texts, {async: true});
      })
      .catch((error) => console.error(name, error));
    return queue;
  }

  function describeSaving(pick) {
    byId('saveWay').textContent = (pick ? pick.handle : canWriteInPlace)
      ? 'This browser saves in place: Save writes into the file you opened.'
      : 'This browser saves by download: Save downloads the edited file under the same name.';
  }

  // A new pick becomes the current file when its turn comes, and earlier
  // picks are let go then.
  function openPick(pick) {
    pick.number = ++pickCount;
    const path = pick.number + '/' + pick.name;
    return command('mhe_open', [path], () => {
      picks.clear();
      picks.set(path, pick);
      describeSaving(pick);
    });
  }

  async function pickWithPicker() {
    const input = byId('filePicker');
    const types = [{description: input.dataset.description, accept: {'application/octet-stream': [input.accept]}}];
    let handles;
    try {
      handles = await window.showOpenFilePicker({types, multiple: false});
    } catch (error) {
      return;  // cancelled: nothing changes
    }
    openPick({handle: handles[0], name: handles[0].name});
  }

  // Dropping a file on the page opens it, in place where the browser gives a
  // handle for it. While a message box is up a drop is refused, as a window
  // refuses it, rather than opened once the box closes.
  async function openDropped(event) {
    event.preventDefault();
    if (byId('messageBox').open) return;
    const item = [...event.dataTransfer.items].find((entry) => entry.kind === 'file');
    if (!item) return;
    // Both are asked for before any wait: the drop's data goes with the event.
    const handleAsked = canWriteInPlace && item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
    const file = item.getAsFile();
    const handle = handleAsked ? await handleAsked.catch(() => null) : null;
    if (handle && handle.kind === 'directory') {
      openPick({folder: true, name: handle.name});
    } else if (handle) {
      openPick({handle, name: handle.name});
    } else if (file) {
      openPick({file, name: file.name});
    }
  }

  // ---- What the core shows --------------------------------------------------
  const pictureUrls = new Map();

  Module['page'] = {
    // A preview that fits its picture takes the picture's size, keeping its
    // top-left corner; emptied, it keeps its last size.
    showPicture(id, name, jpeg, description) {
      let url = pictureUrls.get(name);
      if (!url) {
        url = URL.createObjectURL(new Blob([jpeg.slice()], {type: 'image/jpeg'}));
        pictureUrls.set(name, url);
      }
      const preview = byId(id);
      preview.src = url;
      preview.setAttribute('aria-description', description);
    },
    clearPicture(id) {
      const preview = byId(id);
      preview.removeAttribute('src');
      preview.removeAttribute('aria-description');
    },
    // A modal box, with OK alone or Yes and No; the buttons' values are the
    // answers, and defaultAnswer is the value of the one that has the focus.
    // Escape answers No, or OK where OK is the only button.
    showMessage(caption, text, detail, icon, yesNo, defaultAnswer) {
      const box = byId('messageBox');
      byId('messageTitle').textContent = caption;
      byId('messageText').textContent = text.replace(/\r\n?/g, '\n');
      byId('messageDetail').textContent = detail;
      byId('messageDetail').hidden = detail === '';
      byId('messageIcon').className = 'icon ' + icon;
      byId('messageYes').hidden = byId('messageNo').hidden = !yesNo;
      byId('messageOk').hidden = yesNo;
      const shown = [...box.querySelectorAll('button')].filter((button) => !button.hidden);
      const first = shown.find((button) => Number(button.value) === defaultAnswer) || shown[0];
      for (const button of box.querySelectorAll('button')) button.classList.toggle('default', button === first);
      const cancel = yesNo ? byId('messageNo') : byId('messageOk');
      return new Promise((resolve) => {
        box.returnValue = '';
        box.addEventListener('close', () => resolve(Number(box.returnValue === '' ? cancel.value : box.returnValue)),
                              {once: true});
        box.showModal();
        first.focus();
      });
    },
  };

  // ---- The lists ------------------------------------------------------------
  // A pick-only list of the page's own, keyed as the window's: a combo box
  // (role combobox, with the focus) and the list box it drops down. Every
  // step by a key, closed or dropped, picks the entry it lands on, and
  // changed() tells the core; a mouse passing over the entries picks nothing,
  // a click picks one and closes the list. Keys: the arrows step, Home and
  // End go to the ends, Page Up and Page Down a list's page, a typed letter
  // to the next entry that begins with it; Alt+Down, Alt+Up and F4 drop the
  // list and close it, Enter and Escape close it. With nothing chosen, any step lands
  // on the first entry, End on the last. For the core the combo box answers
  // as the select element it stands in for: selectedIndex 0 is "nothing
  // chosen" and entry e is e + 1 (WebView.cpp).
  function makeList(combo, changed) {
    const box = byId(combo.getAttribute('aria-controls'));
    const entries = [...box.querySelectorAll('[role=option]')];
    const last = entries.length - 1;
    const page = Number(box.dataset.rows) - 1;
    let chosen = -1;

    function show(entry) {
      chosen = entry;
      entries.forEach((option, i) => option.setAttribute('aria-selected', String(i === entry)));
      combo.firstElementChild.textContent = entry >= 0 ? entries[entry].textContent : '';
      if (entry >= 0 && !box.hidden) {
        combo.setAttribute('aria-activedescendant', entries[entry].id);
        scrollIntoBox(entries[entry]);
      } else {
        combo.removeAttribute('aria-activedescendant');
      }
    }
    function scrollIntoBox(option) {
      if (option.offsetTop < box.scrollTop) {
        box.scrollTop = option.offsetTop;
      } else if (option.offsetTop + option.offsetHeight > box.scrollTop + box.clientHeight) {
        box.scrollTop = option.offsetTop + option.offsetHeight - box.clientHeight;
      }
    }
    function pick(entry) {
      if (entry === chosen) return;
      show(entry);
      changed();
    }
    function drop(dropped) {
      box.hidden = !dropped;
      combo.setAttribute('aria-expanded', String(dropped));
      show(chosen);
    }
    // Where a step of by entries from the chosen one lands, at most at an end.
    function step(by) {
      return chosen < 0 ? 0 : Math.min(last, Math.max(0, chosen + by));
    }
    // The next entry after the chosen one that begins with letter, round
    // past the end; the chosen one when no other does.
    function entryTyped(letter) {
      for (let i = 1; i <= entries.length; ++i) {
        const entry = (chosen + i) % entries.length;
        if (entries[entry].textContent.toLowerCase().startsWith(letter.toLowerCase())) return entry;
      }
      return chosen;
    }
    function entryForKey(event) {
      switch (event.key) {
        case 'ArrowDown': case 'ArrowRight': return step(1);
        case 'ArrowUp': case 'ArrowLeft': return step(-1);
        case 'PageDown': return step(page);
        case 'PageUp': return step(-page);
        case 'Home': return 0;
        case 'End': return last;
      }
      const letter = event.key.length === 1 && event.key !== ' ' && !event.ctrlKey && !event.metaKey && !event.altKey;
      return letter ? entryTyped(event.key) : undefined;
    }

    Object.defineProperty(combo, 'selectedIndex', {
      get: () => chosen + 1,
      set: (index) => show(index - 1),
    });
    combo.addEventListener('keydown', (event) => {
      const toggles = event.key === 'F4' || (event.altKey && (event.key === 'ArrowDown' || event.key === 'ArrowUp'));
      if (toggles) {
        drop(box.hidden);
      } else if ((event.key === 'Enter' || event.key === 'Escape') && !box.hidden) {
        drop(false);
      } else {
        const entry = entryForKey(event);
        if (entry === undefined) return;
        pick(entry);
      }
      event.preventDefault();
    });
    combo.addEventListener('mousedown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      combo.focus();
      drop(box.hidden);
    });
    // The focus stays in the combo box while the mouse is in the list.
    box.addEventListener('mousedown', (event) => event.preventDefault());
    box.addEventListener('click', (event) => {
      const option = event.target.closest('[role=option]');
      if (!option) return;
      pick(entries.indexOf(option));
      drop(false);
    });
    combo.addEventListener('blur', () => drop(false));
  }

  // ---- The controls' events -------------------------------------------------
  function bindControls() {
    const client = document.querySelector('main.client');
    // Each button names its command; "open" picks a file first.
    for (const button of client.querySelectorAll('button[data-command]')) {
      const name = button.dataset.command;
      button.addEventListener('click', () => {
        if (name !== 'open') {
          command(name);
        } else if (canWriteInPlace) {
          pickWithPicker();
        } else {
          byId('filePicker').click();
        }
      });
    }
    // A pick in a list; the core reads which entry from the list.
    for (const combo of client.querySelectorAll('[role=combobox]')) {
      makeList(combo, () => command('mhe_selection_changed', [combo.id]));
    }

    const input = byId('filePicker');
    input.addEventListener('change', () => {
      const file = input.files[0];
      input.value = '';
      if (file) openPick({file, name: file.name});
    });

    for (const preview of document.querySelectorAll('.preview[data-fits]')) {
      preview.addEventListener('load', () => {
        if (preview.naturalWidth > 0 && preview.naturalHeight > 0) {
          preview.style.width = preview.naturalWidth + 'px';
          preview.style.height = preview.naturalHeight + 'px';
        }
      });
    }

    // No button is the default or the cancel button: Enter and Escape press
    // none, not even the focused one.
    client.addEventListener('keydown', (event) => {
      if ((event.key === 'Enter' || event.key === 'Escape') && event.target.localName === 'button') {
        event.preventDefault();
      }
    });
    for (const button of byId('messageBox').querySelectorAll('button')) {
      button.addEventListener('click', () => byId('messageBox').close(button.value));
    }

    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      if (byId('messageBox').open) event.dataTransfer.dropEffect = 'none';
    });
    document.addEventListener('drop', openDropped);

    describeSaving(null);
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', bindControls);
  } else {
    bindControls();
  }

  // Once loaded, the page keeps working offline: a service worker keeps its
  // files (the page asks for nothing else).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }

  // For the in-place test: open a file handle as a drop would.
  Module['openHandle'] = (handle) => openPick({handle, name: handle.name});
})();
