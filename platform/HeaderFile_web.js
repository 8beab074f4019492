// The JavaScript half of HeaderFile_web.cpp (and of Process_web.cpp's look at
// a path), linked with them as their library (--js-library): the header
// files the user picked in the page, and the calls the C++ makes into them.
//
// The files live in Module.headerFiles, which the page fills:
//
//   add(pick)                -> the path the pick is kept under
//   keepOnly(path)           lets go every other pick; -> the pick kept
//   kindOf(path)             -> 'file', 'folder', 'device' or '' (nothing)
//   open(path, forSave)      -> {size, volume, index}
//   read(path, offset, n)    -> the bytes there (fewer at the end)
//   commit(path, changes)    makes the changes
//
// where volume and index are the file's identity as the page tells it, and a
// change is {offset, bytes}, bytes written at offset, or {length}, the file
// cut to that length. Each answer may be a promise. A failure throws an
// error whose name says why: the browser's own (NotFoundError,
// NotAllowedError, ...), or the page's for what the browser has no name for
// (ChangedDuringSave, ChangedSincePicked); HeaderFile_web.cpp reads the
// name. A program given its own Module.headerFiles (the tests, under Node)
// keeps it.
mergeInto(LibraryManager.library, {
  // The picks. Each is kept under a path of its own, "<n>/<name>", so that
  // two files of one name never meet; the core holds that path as the
  // current file. A pick through the File System Access API holds a handle:
  // it is read anew at every open, and a save writes the changes into it in
  // place. Any other pick (the file input, a drop without a handle) holds the
  // File as picked, and a save downloads the edited file under the same name;
  // the pick then holds the edited bytes, as a file saved in place holds
  // them, so that Reset and the next save start from what was saved. A
  // dropped folder is a pick too, of a folder. A file's identity is its pick.
  // Whether a file changed since it was opened the core sees from its size
  // and first bytes, which a save reads again. A save in place reads the
  // whole file at its start and compares it again just before the browser
  // puts the written copy in place, so that another program's change
  // meanwhile is not lost. A browser refuses to read a picked File once the
  // file changed on disk; only a new pick reads it.
  $pickedFiles: function() {
    const picks = new Map();
    let pickCount = 0;

    const named = (name) => new DOMException('', name);

    function pickAt(path) {
      const pick = picks.get(path);
      if (!pick) throw named('NotFoundError');
      return pick;
    }

    // What the browser says of a pick, as the page tells it: a File that
    // changed on disk since the pick is no longer readable.
    async function askingBrowser(pick, ask) {
      try {
        return await ask();
      } catch (error) {
        throw !pick.handle && error && error.name === 'NotReadableError' ? named('ChangedSincePicked') : error;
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

    // read is every byte of the file as the save read it at its start.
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
        if (!sameBytes(await bytesOf(await handle.getFile()), read)) throw named('ChangedDuringSave');
      } catch (error) {
        await writable.abort().catch(() => {});
        throw error;
      }
      await writable.close();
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

    return {
      add(pick) {
        pick.number = ++pickCount;
        const path = pick.number + '/' + pick.name;
        picks.set(path, pick);
        return path;
      },
      // Returns the pick kept, if any.
      keepOnly(path) {
        for (const kept of [...picks.keys()]) {
          if (kept !== path) picks.delete(kept);
        }
        return picks.get(path);
      },
      kindOf(path) {
        const pick = picks.get(path);
        return !pick ? '' : pick.folder ? 'folder' : 'file';
      },
      async open(path, forSave) {
        const pick = pickAt(path);
        if (pick.folder) throw named('TypeMismatchError');
        if (pick.handle && forSave && !await mayWrite(pick.handle)) throw named('NotAllowedError');
        await askingBrowser(pick, async () => {
          pick.opened = pick.handle ? await pick.handle.getFile() : pick.file;
          // A save in place reads the whole file now, and reads it from here.
          pick.read = pick.handle && forSave ? await bytesOf(pick.opened) : null;
          if (pick.read) pick.opened = new Blob([pick.read]);
        });
        return {size: pick.opened.size, volume: 0, index: pick.number};
      },
      read(path, offset, length) {
        const pick = pickAt(path);
        return askingBrowser(pick, () => bytesOf(pick.opened.slice(offset, offset + length)));
      },
      commit(path, changes) {
        const pick = pickAt(path);
        return askingBrowser(pick, async () => {
          if (pick.handle) return changeInPlace(pick.handle, changes, pick.read);
          const bytes = await changedBytes(pick.opened, changes);
          download(pick.name, bytes);
          pick.file = new File([bytes], pick.name, {type: 'application/octet-stream'});
        });
      },
    };
  },
  $pickedFiles__postset: "Module['headerFiles'] = Module['headerFiles'] || pickedFiles();",

  // The calls from HeaderFile_web.cpp. Each waits for the page's answer
  // (Asyncify), as a system call waits for the disk, and writes the name of
  // the error that stopped it into error; a promise the page breaks without
  // a name, or an answer it does not give, is named 'Error'.
  $pageFailed: function(error, name, nameSize) {
    stringToUTF8(String(error && error.name || 'Error'), name, nameSize);
  },

  // facts: size, volume, index. Returns 1 when the file is open.
  mhe_page_open__deps: ['$pickedFiles', '$pageFailed'],
  mhe_page_open: function(path, forSave, facts, error, errorSize) {
    return Asyncify.handleAsync(async () => {
      try {
        const opened = await Module['headerFiles'].open(UTF8ToString(path), forSave !== 0);
        HEAPF64[facts >> 3] = opened.size;
        HEAPF64[(facts >> 3) + 1] = opened.volume;
        HEAPF64[(facts >> 3) + 2] = opened.index;
        return 1;
      } catch (e) {
        pageFailed(e, error, errorSize);
        return 0;
      }
    });
  },

  // Returns the count of bytes read into buffer, or -1.
  mhe_page_read__deps: ['$pickedFiles', '$pageFailed'],
  mhe_page_read: function(path, offset, buffer, length, error, errorSize) {
    return Asyncify.handleAsync(async () => {
      try {
        const got = await Module['headerFiles'].read(UTF8ToString(path), offset, length);
        if (!(got instanceof Uint8Array)) throw null;
        const count = Math.min(got.length, length);
        HEAPU8.set(got.subarray(0, count), buffer);
        return count;
      } catch (e) {
        pageFailed(e, error, errorSize);
        return -1;
      }
    });
  },

  // The changes of the next commit, one at a time.
  $changesToCommit: '=[]',
  mhe_page_add_write__deps: ['$changesToCommit'],
  mhe_page_add_write: function(offset, bytes, length) {
    changesToCommit.push({offset, bytes: HEAPU8.slice(bytes, bytes + length)});
  },
  mhe_page_add_cut__deps: ['$changesToCommit'],
  mhe_page_add_cut: function(length) {
    changesToCommit.push({length});
  },

  // Returns 1 when the page made every change added since the last commit.
  mhe_page_commit__deps: ['$pickedFiles', '$pageFailed', '$changesToCommit'],
  mhe_page_commit: function(path, error, errorSize) {
    const changes = changesToCommit.splice(0);
    return Asyncify.handleAsync(async () => {
      try {
        await Module['headerFiles'].commit(UTF8ToString(path), changes);
        return 1;
      } catch (e) {
        pageFailed(e, error, errorSize);
        return 0;
      }
    });
  },

  // What path names: 0 nothing, 1 a file, 2 a folder, 3 a device.
  mhe_page_kind_of__deps: ['$pickedFiles'],
  mhe_page_kind_of: function(path) {
    return Math.max(0, ['', 'file', 'folder', 'device'].indexOf(Module['headerFiles'].kindOf(UTF8ToString(path))));
  },
});
