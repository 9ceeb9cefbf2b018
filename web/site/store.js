// The files chosen on the page, kept in IndexedDB for the next visit: "bank" and "def", each
// { name, bytes } (a definition file also with its target name).

function request(db, mode, action) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction('files', mode);
    const req = action(tx.objectStore('files'));
    tx.oncomplete = () => resolve(req.result);
    tx.onerror = () => reject(tx.error);
  });
}

// A kept file as it was stored, or null for anything else.
function sound(entry) {
  return entry && typeof entry.name === 'string' && entry.bytes instanceof Uint8Array
    ? entry : null;
}

// Resolves to { keep(key, entry or null), kept(key) }; rejects where the browser keeps nothing.
export function openStore() {
  return new Promise((resolve, reject) => {
    if (!window.indexedDB) {
      reject(new Error('no IndexedDB'));
      return;
    }
    const open = indexedDB.open('drel', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('files');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      resolve({
        keep: (key, entry) =>
          request(db, 'readwrite', (s) => (entry ? s.put(entry, key) : s.delete(key))),
        kept: async (key) => sound(await request(db, 'readonly', (s) => s.get(key))),
      });
    };
  });
}
