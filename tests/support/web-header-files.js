// Under Node the tests stand in for the page that holds the picked files
// (Module.headerFiles, platform/HeaderFile_web.js): a path names a file of
// the program's own memory file system, where the tests make their files,
// and a file's identity is that file system's device and inode numbers. A
// failure throws an error named as the page names it. A test may make the
// next commits fail with an error of its choice, as a browser's write fails,
// changing nothing; commits counts those asked for.
Module['headerFiles'] = {
  commits: 0,
  failCommitsWith: '',
  kindOf(path) {
    if (!FS.analyzePath(path).exists) return '';
    const mode = FS.stat(path).mode;
    return FS.isDir(mode) ? 'folder' : FS.isChrdev(mode) || FS.isBlkdev(mode) ? 'device' : 'file';
  },
  open(path, forSave) {
    const failure = {'': 'NotFoundError', folder: 'TypeMismatchError', device: 'NotRegularFile'}[this.kindOf(path)];
    if (failure) throw {name: failure};
    const stat = FS.stat(path);
    if (!FS.isFile(stat.mode)) throw {name: 'NotRegularFile'};
    return {size: stat.size, volume: stat.dev, index: stat.ino};
  },
  read(path, offset, length) {
    const stream = FS.open(path, 'r');
    try {
      const bytes = new Uint8Array(length);
      return bytes.subarray(0, FS.read(stream, bytes, 0, length, offset));
    } finally {
      FS.close(stream);
    }
  },
  commit(path, changes) {
    ++this.commits;
    if (this.failCommitsWith) throw {name: this.failCommitsWith};
    const stream = FS.open(path, 'r+');
    try {
      for (const change of changes) {
        if (change.bytes) {
          FS.write(stream, change.bytes, 0, change.bytes.length, change.offset);
        } else {
          FS.ftruncate(stream.fd, change.length);
        }
      }
    } finally {
      FS.close(stream);
    }
  },
};
