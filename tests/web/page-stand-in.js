// Under Node the view contract stands in for the page around the web view
// (web/view.js and the page the generator wrote): the elements are those of
// the generated page, named in MHE_WEB_PAGE, each a plain object that keeps
// what is set on it; an id the page lacks has no element. The previews keep
// the name of the picture they show; the message box records each box and
// answers from a queue, or, with none waiting, with its default answer under
// the caption "unexpected". A box marked whileUp first lets the test act,
// as the page's events run while the box waits for its answer.
Module['page'] = {
  elements: new Map(),
  pictures: new Map(),
  boxes: [],
  answers: [],
  whileUp: false,

  // The page as it loads: no file, nothing ticked, nothing chosen.
  reset() {
    const html = require('fs').readFileSync(process.env.MHE_WEB_PAGE, 'utf8');
    this.elements.clear();
    for (const tag of html.matchAll(/<\w+[^>]*>/g)) {
      const id = /\bid="([^"]*)"/.exec(tag[0]);
      if (id) this.elements.set(id[1], {value: '', checked: false, selectedIndex: 0});
    }
    this.pictures.clear();
    this.boxes = [];
    this.answers = [];
    this.whileUp = false;
  },

  showPicture(id, name) {
    this.pictures.set(id, name);
  },
  clearPicture(id) {
    this.pictures.delete(id);
  },
  showMessage(caption, text, detail, icon, yesNo, defaultAnswer) {
    if (this.whileUp) {
      this.whileUp = false;
      Module._mhe_test_while_box_up();
    }
    const expected = this.answers.length > 0;
    this.boxes.push({caption: expected ? caption : 'unexpected', text, detail, icon, defaultAnswer});
    return expected ? this.answers.shift() : defaultAnswer;
  },
};

globalThis.document = {
  getElementById: (id) => Module.page.elements.get(id) || null,
};
