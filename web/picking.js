// Picking and dropping files: each file the user picks or drops becomes a
// pick of the page's files (Module.headerFiles) when its command's turn
// comes, and the core opens it. Once a command is over, the page keeps only
// the pick of the file the core holds open.
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);
  const files = () => Module['headerFiles'];
  const canWriteInPlace = typeof window.showOpenFilePicker === 'function';

  // The page's word on how Save saves the open file.
  function describeSaving(pick) {
    byId('saveWay').textContent = (pick ? pick.handle : canWriteInPlace)
      ? 'This browser saves in place: Save writes into the file you opened.'
      : 'This browser saves by download: Save downloads the edited file under the same name.';
  }

  function keepOpenPickOnly() {
    describeSaving(files().keepOnly(Module.ccall('mhe_open_path', 'string', [], [])));
  }

  // Open, once the user picked a file.
  function openPick(pick) {
    Module['command']('mhe_open', () => [files().add(pick)], keepOpenPickOnly);
  }

  // A drop of picks, null for an item that is no file: the core opens the
  // first that is a file, and passes over folders and the rest.
  function dropPicks(picks) {
    Module['command']('mhe_drop', () => {
      const paths = picks.map((pick) => (pick ? files().add(pick) : ''));
      return [paths.join('\0'), paths.length];
    }, keepOpenPickOnly);
  }

  function pickOfHandle(handle) {
    if (!handle) return null;
    return handle.kind === 'directory' ? {folder: true, name: handle.name} : {handle, name: handle.name};
  }

  // Open: the browser's file picker, with handles where it has one, else the
  // file input.
  async function open() {
    if (!canWriteInPlace) {
      byId('filePicker').click();
      return;
    }
    const input = byId('filePicker');
    const types = [{description: input.dataset.description, accept: {'application/octet-stream': [input.accept]}}];
    let handles;
    try {
      handles = await window.showOpenFilePicker({types, multiple: false});
    } catch (error) {
      return;  // cancelled: nothing changes
    }
    openPick(pickOfHandle(handles[0]));
  }

  // A dropped item as a pick: with a handle where the browser gives one, so
  // that a save writes in place; a folder as a folder; null for an item that
  // is no file. Everything is asked for before any wait: the drop's data
  // goes with the event.
  function picksOfDrop(items) {
    const asked = [...items].map((item) => item.kind !== 'file' ? null : {
      handle: canWriteInPlace && item.getAsFileSystemHandle ? item.getAsFileSystemHandle().catch(() => null) : null,
      entry: item.webkitGetAsEntry ? item.webkitGetAsEntry() : null,
      file: item.getAsFile(),
    });
    return Promise.all(asked.map(async (item) => {
      if (!item) return null;
      const handle = await item.handle;
      if (handle) return pickOfHandle(handle);
      if (item.entry && item.entry.isDirectory) return {folder: true, name: item.entry.name};
      return item.file ? {file: item.file, name: item.file.name} : null;
    }));
  }

  // While a message box is up a drop is refused, as a window refuses it,
  // rather than opened once the box closes.
  async function drop(event) {
    event.preventDefault();
    if (byId('messageBox').open || event.dataTransfer.items.length === 0) return;
    dropPicks(await picksOfDrop(event.dataTransfer.items));
  }

  Module['picking'] = {
    describeSaving,
    open,
    openFile: (file) => openPick({file, name: file.name}),
    drop,
  };

  // For the tests: a drop of handles (a file or a folder; null for an item
  // that is no file), as a drop with handles gives them.
  Module['dropHandles'] = (handles) => dropPicks(handles.map(pickOfHandle));
})();
