// A file from a URL, bounded: the whole of it within a time, and no more bytes than a limit,
// counted as they arrive (after the browser has inflated a compressed body), whether the server
// names a length or not.

export class LoadError extends Error {
  constructor(kind, detail) {
    super(detail);
    this.kind = kind;  // 'timeout', 'too-large', 'http', 'network'
  }
}

// Resolves to the bytes; rejects with a LoadError.
export async function fetchBounded(url, { limit, timeoutMs }) {
  const abort = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    abort.abort();
  }, timeoutMs);
  try {
    let response;
    try {
      response = await fetch(url, { signal: abort.signal, credentials: 'same-origin' });
    } catch (e) {
      throw timedOut ? new LoadError('timeout', '') : new LoadError('network', e.message);
    }
    if (!response.ok) throw new LoadError('http', 'HTTP ' + response.status);
    const length = Number(response.headers.get('Content-Length'));
    // A stated length says nothing of an inflated body, but one over the limit is over it.
    if (length > limit && !response.headers.get('Content-Encoding')) {
      abort.abort();
      throw new LoadError('too-large', '');
    }
    const chunks = [];
    let total = 0;
    try {
      if (response.body && response.body.getReader) {
        const reader = response.body.getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          total += value.length;
          if (total > limit) {
            abort.abort();
            throw new LoadError('too-large', '');
          }
          chunks.push(value);
        }
      } else {
        const whole = new Uint8Array(await response.arrayBuffer());
        if (whole.length > limit) throw new LoadError('too-large', '');
        chunks.push(whole);
        total = whole.length;
      }
    } catch (e) {
      if (e instanceof LoadError) throw e;
      throw timedOut ? new LoadError('timeout', '') : new LoadError('network', e.message);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  } finally {
    clearTimeout(timer);
  }
}

// The file name a URL ends in, decoded: UTF-8 percent-encoding, else Shift-JIS (as an MS-DOS
// server would name it), else as it stands. Null when it names none.
export function nameOfUrl(url) {
  let raw;
  try {
    raw = new URL(url, location.href).pathname.split('/').pop();
  } catch (e) {
    raw = String(url).split(/[?#]/)[0].split('/').pop();
  }
  if (!raw) return null;
  try {
    return decodeURIComponent(raw);
  } catch (e) {
    // Not UTF-8: the bytes as Shift-JIS.
  }
  const bytes = [];
  for (let i = 0; i < raw.length; i++) {
    if (raw[i] === '%' && /^[0-9a-fA-F]{2}$/.test(raw.substr(i + 1, 2))) {
      bytes.push(parseInt(raw.substr(i + 1, 2), 16));
      i += 2;
    } else {
      bytes.push(raw.charCodeAt(i) & 0xff);
    }
  }
  try {
    return new TextDecoder('shift_jis', { fatal: true }).decode(new Uint8Array(bytes));
  } catch (e) {
    return raw;
  }
}
