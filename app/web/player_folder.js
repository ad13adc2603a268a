// The player's folder (the store, analytics, the push token) kept in the browser's IndexedDB:
// database "tapdrive", object store "files", file name -> contents.
// - load(dir): before the game starts, writes every kept file into the folder `dir` of the
//   game's in-memory file system and keeps the database open. One tab at a time: a second tab
//   would play on a copy of the folder and write it over the first tab's, so where the browser
//   has Web Locks (https and localhost pages) the folder is held for the tab's life and load
//   fails with PlayerFolder.OpenElsewhere in a second tab.
// - save(): writes back, in one transaction, every file changed since it was last written and
//   removes the ones gone. Everything is asked for and committed within the call, with no wait in
//   between, so a tab closed right after a purchase still has it (the browser finishes a
//   committed transaction on its own). The page calls it after every durable write of the game
//   (a purchase, a payout) and when it is hidden or closed.
const PlayerFolder = (() => {
  let database = null;
  let folder = '';
  const savedAt = new Map();  // file name -> the time it was last written back (ms)

  const files = () => FS.readdir(folder).filter((name) => FS.isFile(FS.stat(`${folder}/${name}`).mode));

  function open() {
    return new Promise((done, fail) => {
      const request = indexedDB.open('tapdrive', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
  }

  function readAll(db) {
    return new Promise((done, fail) => {
      const transaction = db.transaction('files', 'readonly');
      const cursor = transaction.objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        FS.writeFile(`${folder}/${at.key}`, at.value);
        savedAt.set(at.key, Date.now());
        at.continue();
      };
      transaction.oncomplete = () => done();
      transaction.onerror = () => fail(transaction.error);
    });
  }

  class OpenElsewhere extends Error {}

  // Resolves true once this tab holds the folder, false when another tab does.
  function hold() {
    if (!navigator.locks) {
      console.warn('TapDrive: this page has no Web Locks (an http address other than localhost): a second tab of the game is not refused');
      return Promise.resolve(true);
    }
    return new Promise((done) => {
      navigator.locks.request('tapdrive-player-folder', { ifAvailable: true }, (lock) => {
        done(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held until the tab goes
      });
    });
  }

  async function load(dir) {
    if (!(await hold())) throw new OpenElsewhere('the game is open in another tab of this browser');
    folder = dir;
    const db = await open();
    await readAll(db);
    database = db;
  }

  function save() {
    if (!database) return;
    const now = Date.now();
    const present = files();
    // A file written in the same millisecond as its last save counts as changed.
    const changed = present.filter((name) => !savedAt.has(name) || FS.stat(`${folder}/${name}`).mtime.getTime() >= savedAt.get(name));
    const gone = [...savedAt.keys()].filter((name) => !present.includes(name));
    if (changed.length === 0 && gone.length === 0) return;
    let transaction;
    try {
      transaction = database.transaction('files', 'readwrite');
      const store = transaction.objectStore('files');
      for (const name of changed) store.put(FS.readFile(`${folder}/${name}`), name);
      for (const name of gone) store.delete(name);
      if (transaction.commit) transaction.commit();
    } catch (error) {
      console.warn(`TapDrive: saving progress failed: ${error}`);
      return;
    }
    for (const name of changed) savedAt.set(name, now);
    for (const name of gone) savedAt.delete(name);
    // A failed write is written again next time, whole.
    transaction.onerror = transaction.onabort = () => {
      console.warn(`TapDrive: saving progress failed: ${transaction.error}`);
      savedAt.clear();
    };
  }

  return { load, save, OpenElsewhere };
})();
