// What the core shows (web/WebView.cpp calls Module.page): the previews and
// the message box; and the page's pick-only lists (Module.makeList), which
// answer the core as the select elements they stand in for.
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);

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

  // The lists.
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

  Module['makeList'] = makeList;
})();
