// The controls' events, bound once the page is there: each button runs its
// command, each list tells the core of a pick, a file picked or dropped
// opens (picking.js).
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);
  const command = (name, args) => Module['command'](name, args);
  const picking = Module['picking'];

  function bindControls() {
    const client = document.querySelector('main.client');
    // Each button names its command; "open" picks a file first.
    for (const button of client.querySelectorAll('button[data-command]')) {
      const name = button.dataset.command;
      button.addEventListener('click', () => {
        if (name === 'open') {
          picking.open();
        } else {
          command(name);
        }
      });
    }
    // A pick in a list; the core reads which entry from the list.
    for (const combo of client.querySelectorAll('[role=combobox]')) {
      Module['makeList'](combo, () => command('mhe_selection_changed', () => [combo.id]));
    }

    const input = byId('filePicker');
    input.addEventListener('change', () => {
      const file = input.files[0];
      input.value = '';
      if (file) picking.openFile(file);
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
    document.addEventListener('drop', picking.drop);

    picking.describeSaving(null);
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
})();
