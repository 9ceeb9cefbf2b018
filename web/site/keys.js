// The browser's key events as the key table's tokens (web/page_frontend.h): the same keys the
// window takes, named as the key script names them.

// Keys that type no character; End, Home and the page keys take the PC-9801 keys a PC keyboard
// lacks.
const NAMED_KEYS = {
  F1: 'f1', F2: 'f2', F3: 'f3', F4: 'f4', F5: 'f5', F6: 'f6', F7: 'f7', F8: 'f8', F9: 'f9',
  F10: 'f10', ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
  End: 'help', Home: 'home', PageDown: 'rollup', PageUp: 'rolldown', Insert: 'ins',
  Delete: 'del', Escape: 'esc', Tab: 'tab', Enter: 'enter', Backspace: 'bs',
};

// "name:f1", "char:q", "ctrl:c", or null for a key the PC-9801 lacks or the browser keeps.
export function tokenFor(event) {
  if (event.altKey || event.metaKey || event.isComposing) return null;
  if (event.ctrlKey) return /^[a-zA-Z]$/.test(event.key) ? 'ctrl:' + event.key.toLowerCase() : null;
  if (Object.prototype.hasOwnProperty.call(NAMED_KEYS, event.key)) {
    return 'name:' + NAMED_KEYS[event.key];
  }
  // A printable ASCII character, as the keyboard layout and SHIFT made it.
  if (event.key.length === 1 && event.key >= ' ' && event.key <= '~') return 'char:' + event.key;
  return null;
}
