// The keys for the game: a queue that the game waits on, filled from the keyboard and from the
// text that on-screen keyboards put into the page's hidden field.

// Key codes shared with BrowserBackend.cpp; a code point above zero is a character.
export const enterCode = -1;
export const backspaceCode = -2;
export const otherCode = -3;

const ignored = new Set([
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
    'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock', 'Dead', 'Compose',
    'Process', 'Unidentified',
]);

// The game's code for a key press, or null for what the browser keeps: modifiers alone, dead
// keys, shortcuts with Ctrl or Meta (AltGr, seen as Ctrl+Alt, still types) and F1-F24.
function keyCode(event) {
    const key = event.key;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    const shortcut = (event.ctrlKey && !event.altKey && !altGraph) || event.metaKey;
    if (event.isComposing || ignored.has(key) || shortcut || /^F\d+$/.test(key))
        return null;
    if (key === 'Enter')
        return enterCode;
    if (key === 'Backspace')
        return backspaceCode;
    const characters = Array.from(key);
    if (characters.length === 1)
        return characters[0].codePointAt(0);
    return otherCode;
}

// `onWait` is called whenever the game starts waiting with no key queued, `onTake` with each
// key the game takes; `playing()` says whether the game still takes keys.
export function createKeys({ frame, keys }, playing, onWait, onTake) {
    const queue = [];
    let wake = null;

    function push(code) {
        if (!playing())
            return;
        queue.push(code);
        if (wake) {
            const resolve = wake;
            wake = null;
            resolve(1);
        }
    }

    // Resolves to 1 when a key is queued, or to 0 after `milliseconds` (never if negative).
    function waitForKey(milliseconds) {
        if (queue.length > 0)
            return Promise.resolve(1);
        onWait();
        // Marks a wait for the player, as against a pause or a poll, for whoever drives the page.
        if (milliseconds < 0)
            frame.dataset.waiting = 'key';
        return new Promise((resolve) => {
            let timer = null;
            wake = (value) => {
                if (timer !== null)
                    clearTimeout(timer);
                delete frame.dataset.waiting;
                resolve(value);
            };
            if (milliseconds >= 0) {
                timer = setTimeout(() => {
                    wake = null;
                    resolve(0);
                }, Math.min(milliseconds, 0x7fffffff));
            }
        });
    }

    // The game waits no more: nothing wakes it again.
    function stop() {
        wake = null;
        delete frame.dataset.waiting;
    }

    window.addEventListener('keydown', (event) => {
        // Tab moves the focus, and a control of the page takes the keys that work it: Enter
        // follows a link, Enter and Space press a button. The rest still play.
        const control = event.target instanceof Element && event.target !== keys
            ? event.target.closest('a[href], button') : null;
        const worksControl = control !== null
            && (event.key === 'Enter' || (event.key === ' ' && control.localName === 'button'));
        if (!playing() || event.key === 'Tab' || worksControl)
            return;
        const code = keyCode(event);
        if (code === null)
            return;
        event.preventDefault();
        push(code);
        if (code === enterCode && !composing)
            forgetLine();
    });

    // On-screen keyboards send no usable key presses, only the text they put into the field,
    // often a word at a time: composed letter by letter, then committed, and replaced whole by
    // autocorrect. The field keeps the text since the last Enter, and the game gets what it
    // gained or lost since the last look, never a word still being composed.
    let sent = '';
    let composing = false;

    function sendChanges() {
        const now = Array.from(keys.value);
        const before = Array.from(sent);
        let same = 0;
        while (same < now.length && same < before.length && now[same] === before[same])
            ++same;
        for (let i = same; i < before.length; ++i)
            push(backspaceCode);
        for (const character of now.slice(same))
            push(character === '\n' ? enterCode : character.codePointAt(0));
        sent = keys.value;
        // A line ends at Enter, and so does what the keyboard may still change.
        if (sent.includes('\n') || sent.length > 200)
            forgetLine();
    }

    function forgetLine() {
        keys.value = '';
        sent = '';
    }

    keys.addEventListener('compositionstart', () => { composing = true; });
    keys.addEventListener('compositionend', () => {
        composing = false;
        sendChanges();
    });
    keys.addEventListener('input', (event) => {
        if (!composing && !event.isComposing)
            sendChanges();
    });
    // Backspace in an empty field deletes nothing there, but still means Backspace.
    keys.addEventListener('beforeinput', (event) => {
        if (event.inputType === 'deleteContentBackward' && keys.value === '')
            push(backspaceCode);
    });

    // The keys go to the game wherever the focus is not on a control of the page, so it comes
    // back to the game when nothing else holds it; Tab still takes it to the page's buttons.
    function keepFocus() {
        const holder = document.activeElement;
        if (playing() && (holder === null || holder === document.body))
            keys.focus({ preventScroll: true });
    }
    frame.addEventListener('pointerdown', () => setTimeout(() => keys.focus({ preventScroll: true }), 0));
    keys.addEventListener('blur', () => setTimeout(keepFocus, 0));
    window.addEventListener('focus', keepFocus);

    return {
        push,
        waitForKey,
        stop,
        keepFocus,
        // Gives the keys back to the game after a control of the page has had them.
        focusGame: () => {
            if (playing())
                keys.focus({ preventScroll: true });
        },
        hasKey: () => queue.length > 0,
        takeKey: () => {
            const code = queue.length > 0 ? queue.shift() : 0;
            onTake(code);
            return code;
        },
    };
}
