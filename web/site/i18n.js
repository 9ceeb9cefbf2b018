// The page's own texts in English and Japanese: the browser's language picks one, the page's
// switch the other (kept in this browser). Elements name their text by data-i18n (content),
// data-i18n-label (aria-label), data-i18n-title and data-i18n-placeholder.

const MESSAGES = {
  en: {
    'page.title': 'Drel',
    'page.heading': 'Drel',
    'page.description': 'Drel: the examination drill on an emulated PC-9801, in the browser.',
    'bar.label': 'Drel’s controls',
    'bar.bank': 'Bank…',
    'bar.def': 'Definition file…',
    'bar.sample': 'Sample bank',
    'bar.screenshot': 'Screenshot',
    'bar.args': 'Program arguments',
    'bar.start': 'Start',
    'bar.keys': 'Keys',
    'bar.contrast': 'High contrast',
    'bar.language': '日本語',
    'bar.languageLabel': 'Switch the page to Japanese',
    'drill.label': 'The drill. Keys go to the drill while it has the focus; Tab leaves it.',
    'drill.text': 'The drill’s screen as text',
    'keys.label': 'PC-9801 keys',
    'keys.up': 'up',
    'keys.down': 'down',
    'files.sample': 'sample bank',
    'files.def': '{0} as {1}',
    'files.label': 'Files in use',
    'ended.done': 'The drill has ended.',
    'ended.status': 'The drill ended with status {0}.',
    'ended.again': 'Start again',
    'ended.heading': 'The drill has ended',
    'update.ready': 'A new version of Drel is ready.',
    'update.reload': 'Reload',
    'bytes': '{0} bytes',
    'msg.tooLarge': '“{0}” is {1}, larger than a {2} can be (at most {3}): it was not loaded.',
    'what.bank': 'question bank',
    'what.def': 'definition file',
    'msg.notBank': '“{0}” is not a question bank the drill can read: {1}',
    'msg.notBankUtf8': '“{0}” is not a question bank the drill can read: {1} It looks like UTF-8 text: a bank source in UTF-8 becomes a bank with drel-bank build.',
    'msg.back': '“Start again” goes back to {0}.',
    'msg.theSample': 'the sample bank',
    'msg.notKept': '“{0}” is used now but could not be kept for the next visit: {1}',
    'msg.unreadable': '“{0}” could not be read: {1}',
    'msg.fetchFailed': 'The {0} at {1} could not be fetched ({2}).',
    'msg.fetchTimeout': 'The {0} at {1} did not arrive within {2} seconds: the sample bank runs instead.',
    'msg.fetchTooLarge': 'The {0} at {1} is larger than a {0} can be (more than {2}): it was not loaded.',
    'msg.noStore': 'This browser keeps no files for the page ({0}): a bank you choose is used for this visit only.',
    'msg.noWasm': 'This browser cannot run WebAssembly, which Drel needs: open the page in a current browser (with WebAssembly and JavaScript allowed).',
    'msg.loadFailed': 'Drel could not be loaded: {0}',
    'course.loadFailed': 'The course could not be loaded: {0}',
    'platform.refused': 'The learning platform did not take what the drill reported ({0}): your results may be incomplete there.',
    'platform.ended': 'This paper was not reported: the session with the learning platform has ended. Open the course from the platform again to have your results recorded.',
    'msg.startFailed': 'The program could not be started: {0}',
    'msg.screenshotFailed': 'The screenshot could not be made.',
    'help.heading': 'Keys',
    'help.key': 'Key',
    'help.does': 'What it does',
    'help.k1': 'choose an answer (0: none)',
    'help.k2': 'lower or raise the answer',
    'help.k3': 'the previous or next question',
    'help.k4': 'mark the paper',
    'help.k5': 'show this question’s answer',
    'help.k6': 'examination mode',
    'help.k7': 'the next or previous practice set',
    'help.k8': 'a new paper',
    'help.k9': 'quit',
    'help.k10': 'leave the drill for the page’s controls',
    'help.touch': 'On the screen itself a tap or a click on an answer box chooses that answer for that question (again: none), on a question’s number moves to it, and on a label of the bottom row presses that key. The buttons below the screen are the same keys.',
    'help.browser': 'Keys the browser keeps for itself never reach the drill: Ctrl+W, Ctrl+T, Ctrl+N, Ctrl+Tab, F11 and F12 on most browsers, Alt with any key, and on some systems F1 to F10 (tap the labels then).',
    'help.files': 'A bank (a file such as Drel.txt) or a definition file (ZT.def, DREL.def) can also be dropped onto the page, or given as ?bank=URL and ?def=URL; the drill’s command line as ?args=/Q2 /G. The chosen files are kept in this browser for the next visit; “Sample bank” goes back to the sample.',
    'sr.question': 'Question {0}',
    'sr.chosen': 'Chosen answer: {0}.',
    'sr.none': 'none',
    'sr.counts': 'Regulations {0} correct, engineering {1} correct.',
    'sr.right': 'right',
    'sr.wrong': 'wrong',
    'sr.answers': 'Answers',
    'sr.result': 'Result',
    'sr.row': 'Question {0}: {1}',
    'sr.correctIs': 'the answer is {0}',
    'record.heading': 'Your record',
    'record.none': 'No marked paper is recorded yet.',
    'record.summary': 'Papers: {0}, passed: {1} ({2}%)',
    'record.passRate': 'pass rate',
    'record.regulations': '法規',
    'record.engineering': '工学',
    'record.chartLabel': 'Day by day from {0} to {1}; on the last day: pass rate {2}%, 法規 {3}%, 工学 {4}%',
    'record.date': 'Date',
    'record.bank': 'Bank',
    'record.mode': 'Mode',
    'record.verdict': 'Verdict',
    'record.examination': 'examination',
    'record.practice': 'practice {0}',
    'record.isReview': ' (review)',
    'record.passed': 'passed',
    'record.failed': 'failed',
    'record.missed': 'Most often missed',
    'record.missedItem': 'Question {0}, variant {1}: missed {2} of {3}',
    'record.review': 'Review paper',
    'record.picks': 'A review paper would give',
    'record.pick': 'Question {0}: variant {1}, recall {2}%',
    'record.pickNew': 'Question {0}: variant {1}, not yet seen',
    'record.export': 'Export record',
    'record.import': 'Import record…',
    'record.imported': '{0} papers added ({1} damaged lines skipped).',
    'record.importTooLarge': '“{0}” is too large for a record: it was not read.',
    'record.noStore': 'This browser keeps no record for the page ({0}): papers are shown for this visit only.',
    'record.notKept': 'A paper could not be kept in this browser: {0}',
    'sr.passed': 'Passed.',
    'sr.failed': 'Not passed.',
  },
  ja: {
    'page.title': 'Drel',
    'page.heading': 'Drel',
    'page.description': 'Drel: エミュレートした PC-9801 で動く試験ドリルをブラウザで。',
    'bar.label': 'Drel の操作',
    'bar.bank': '問題集…',
    'bar.def': '定義ファイル…',
    'bar.sample': '見本問題集',
    'bar.screenshot': '画面を保存',
    'bar.args': 'プログラムの引数',
    'bar.start': '開始',
    'bar.keys': 'キー一覧',
    'bar.contrast': '高コントラスト',
    'bar.language': 'English',
    'bar.languageLabel': 'ページを英語にする',
    'drill.label': 'ドリル画面。フォーカスがある間、キーはドリルに届きます。Tab で離れます。',
    'drill.text': 'ドリル画面のテキスト',
    'keys.label': 'PC-9801 のキー',
    'keys.up': '上',
    'keys.down': '下',
    'files.sample': '見本問題集',
    'files.def': '{0}（{1} として）',
    'files.label': '使用中のファイル',
    'ended.done': 'ドリルを終了しました。',
    'ended.status': 'ドリルは終了コード {0} で終了しました。',
    'ended.again': 'もう一度始める',
    'ended.heading': 'ドリルを終了しました',
    'update.ready': 'Drel の新しい版が用意できました。',
    'update.reload': '再読み込み',
    'bytes': '{0} バイト',
    'msg.tooLarge': '「{0}」は {1} で、{2}の上限（{3}）を超えるため読み込みませんでした。',
    'what.bank': '問題集',
    'what.def': '定義ファイル',
    'msg.notBank': '「{0}」はドリルが読める問題集ではありません: {1}',
    'msg.notBankUtf8': '「{0}」はドリルが読める問題集ではありません: {1} UTF-8 のテキストのようです。UTF-8 の問題集の原稿は drel-bank build で問題集になります。',
    'msg.back': '「もう一度始める」で{0}に戻ります。',
    'msg.theSample': '見本問題集',
    'msg.notKept': '「{0}」は今回は使いますが、次回のために保存できませんでした: {1}',
    'msg.unreadable': '「{0}」を読めませんでした: {1}',
    'msg.fetchFailed': '{1} の{0}を取得できませんでした（{2}）。',
    'msg.fetchTimeout': '{1} の{0}が {2} 秒以内に届かなかったため、見本問題集で始めます。',
    'msg.fetchTooLarge': '{1} の{0}は{0}の上限（{2}）を超えるため読み込みませんでした。',
    'msg.noStore': 'このブラウザはページのファイルを保存できません（{0}）。選んだ問題集は今回だけ使います。',
    'msg.noWasm': 'このブラウザは Drel に必要な WebAssembly を実行できません。最新のブラウザで（WebAssembly と JavaScript を有効にして）開いてください。',
    'msg.loadFailed': 'Drel を読み込めませんでした: {0}',
    'course.loadFailed': '教材を読み込めませんでした: {0}',
    'platform.refused': '学習管理システムが Drel の報告を受け取りませんでした ({0})。システム上の結果が欠けているかもしれません。',
    'platform.ended': 'この答案は報告していません: 学習管理システムとのセッションは終わっています。結果を記録するには、システムから教材をもう一度開いてください。',
    'msg.startFailed': 'プログラムを開始できませんでした: {0}',
    'msg.screenshotFailed': '画面を保存できませんでした。',
    'help.heading': 'キー一覧',
    'help.key': 'キー',
    'help.does': '働き',
    'help.k1': '答えを選ぶ（0: 答えなし）',
    'help.k2': '答えを一つ下げる・上げる',
    'help.k3': '前の問題・次の問題',
    'help.k4': '採点',
    'help.k5': 'この問題の正解を見る',
    'help.k6': '試験モード',
    'help.k7': '次・前の練習問題',
    'help.k8': '新しい問題用紙',
    'help.k9': '終了',
    'help.k10': 'ドリルを離れてページの操作へ',
    'help.touch': '画面そのものの解答欄の枠をタップ（クリック）するとその問題にその答えを選び（もう一度で取り消し）、問題番号でその問題へ移り、最下行のラベルでそのキーを押します。画面の下のボタンも同じキーです。',
    'help.browser': 'ブラウザが自分で使うキー（多くのブラウザで Ctrl+W、Ctrl+T、Ctrl+N、Ctrl+Tab、F11、F12、Alt との組み合わせ、一部のシステムでは F1〜F10）はドリルに届きません。その場合はラベルをタップしてください。',
    'help.files': '問題集（Drel.txt など）や定義ファイル（ZT.def、DREL.def）はページにドロップするか、?bank=URL、?def=URL で指定できます。ドリルのコマンドラインは ?args=/Q2 /G です。選んだファイルは次回のためにこのブラウザに保存され、「見本問題集」で見本に戻ります。',
    'sr.question': '問{0}',
    'sr.chosen': '選んだ答え: {0}。',
    'sr.none': 'なし',
    'sr.counts': '法規 {0} 問正解、工学 {1} 問正解。',
    'sr.right': '正解',
    'sr.wrong': '不正解',
    'sr.answers': '解答欄',
    'sr.result': '成績結果',
    'sr.row': '問{0}: {1}',
    'sr.correctIs': '正解は {0}',
    'record.heading': '学習の記録',
    'record.none': '採点した答案はまだ記録されていません。',
    'record.summary': '答案: {0}、合格: {1}（{2}%）',
    'record.passRate': '合格率',
    'record.regulations': '法規',
    'record.engineering': '工学',
    'record.chartLabel': '{0} から {1} までの日ごとの推移。最後の日: 合格率 {2}%、法規 {3}%、工学 {4}%',
    'record.date': '日時',
    'record.bank': '問題集',
    'record.mode': 'モード',
    'record.verdict': '判定',
    'record.examination': '試験',
    'record.practice': '練習 {0}',
    'record.isReview': '（復習）',
    'record.passed': '合格',
    'record.failed': '不合格',
    'record.missed': 'よく間違える問題',
    'record.missedItem': '問{0} 変種 {1}: {3} 回中 {2} 回の誤り',
    'record.review': '復習の答案',
    'record.picks': '復習の答案で出る問題',
    'record.pick': '問{0}: 変種 {1}、想起率 {2}%',
    'record.pickNew': '問{0}: 変種 {1}、未出題',
    'record.export': '記録を書き出す',
    'record.import': '記録を読み込む…',
    'record.imported': '{0} 枚の答案を加えました（壊れた行 {1} 行を飛ばしました）。',
    'record.importTooLarge': '「{0}」は記録としては大きすぎるため読みませんでした。',
    'record.noStore': 'このブラウザはページの記録を保存できません（{0}）。答案は今回だけ表示します。',
    'record.notKept': '答案をこのブラウザに保存できませんでした: {0}',
    'sr.passed': '合格です。',
    'sr.failed': '不合格です。',
  },
};

const STORAGE_KEY = 'drel-language';
const listeners = [];

function initialLanguage() {
  let kept = null;
  try {
    kept = localStorage.getItem(STORAGE_KEY);
  } catch (e) {
    // Storage refused (a private window, a policy): the browser's language then.
  }
  if (kept === 'en' || kept === 'ja') return kept;
  const wanted = navigator.languages && navigator.languages.length ? navigator.languages
    : [navigator.language || 'en'];
  for (const tag of wanted) {
    const base = String(tag).toLowerCase().split('-')[0];
    if (base === 'ja' || base === 'en') return base;
  }
  return 'en';
}

let language = initialLanguage();

export function currentLanguage() {
  return language;
}

// The message `key` with {0}, {1}... replaced by the arguments.
export function t(key, ...args) {
  const text = MESSAGES[language][key] ?? MESSAGES.en[key] ?? key;
  return text.replace(/\{(\d)\}/g, (m, n) => (args[n] !== undefined ? String(args[n]) : m));
}

export function formatNumber(n) {
  return n.toLocaleString(language);
}

// Puts the current language's texts into `root` and the document's language attributes.
export function translate(root = document) {
  for (const el of root.querySelectorAll('[data-i18n]')) el.textContent = t(el.dataset.i18n);
  for (const [attr, name] of [['i18nLabel', 'aria-label'], ['i18nTitle', 'title'],
    ['i18nPlaceholder', 'placeholder']]) {
    for (const el of root.querySelectorAll('[data-' + attr.replace(/[A-Z]/g,
      (c) => '-' + c.toLowerCase()) + ']')) {
      el.setAttribute(name, t(el.dataset[attr]));
    }
  }
  if (root === document) {
    document.documentElement.lang = language;
    // The switch names the other language in that language.
    const other = document.getElementById('language');
    if (other) other.lang = language === 'ja' ? 'en' : 'ja';
    document.title = t('page.title');
    const description = document.querySelector('meta[name=description]');
    if (description) description.content = t('page.description');
  }
}

// Calls `listener` after every change of language.
export function onLanguageChange(listener) {
  listeners.push(listener);
}

export function setLanguage(next) {
  if (next !== 'en' && next !== 'ja') return;
  language = next;
  try {
    localStorage.setItem(STORAGE_KEY, next);
  } catch (e) {
    // Not kept: this visit only.
  }
  translate();
  for (const listener of listeners) listener(next);
}
