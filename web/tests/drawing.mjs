// What the page's tests know of the drawing: the list as the trace's own
// words say it is after each step (a model kept apart from the page and
// the C++ code that draws it), what the drawing shows by its testing
// contract, and where its shapes stand.

// The list, node by node, as the steps of the trace say: a node made,
// deleted, its links written, and the pointers moved, the list's own local
// pointers too (`last`, `node`), which stay drawn to the operation's end (a
// function of the project's list calls none of the others), but for those
// declared in a block, `blocks` ({name: [first line, last line]}), drawn
// until a step of their function's is taken outside it. Nodes are known
// by their numbers, as the trace names them: "[5#2]" is node 2; "[5]" is
// the one node in play that holds 5.
export class ListModel {
    constructor(blocks = {}) {
        this.blocks = blocks;
        this.nodes = new Map();   // number -> {value, next, prev, deleted}
        this.pointers = {HEAD: null, TAIL: null, temp: null};
        this.locals = new Map();  // name -> number, in the operation under way
        this.made = 0;            // numbers count from the last time no node was alive
        this.changed = null;      // what the last step applied did
    }

    alive() {
        return [...this.nodes].filter(([, n]) => !n.deleted).map(([number]) => number);
    }

    // Before an operation: nodes deleted by the one before are gone.
    startOperation() {
        for (const [number, n] of this.nodes) if (n.deleted) this.nodes.delete(number);
        if (this.alive().length === 0) this.made = 0;
        this.locals.clear();
        this.changed = null;
    }

    // The number of the node `name` names, or null for "/".
    numberOf(name) {
        if (name === '/') return null;
        const match = /^\[(-?\d+)(?:#(\d+))?\]$/.exec(name);
        if (!match) throw new Error(`not a node's name: ${name}`);
        if (match[2] !== undefined) return Number(match[2]);
        const holding = [...this.nodes].filter(([, n]) => n.value === Number(match[1]));
        if (holding.length !== 1) throw new Error(`${name} names ${holding.length} nodes`);
        return holding[0][0];
    }

    // Applies one step, as the trace writes it, taken at `line` if given.
    apply(text, line = 0) {
        for (const [name, [first, last]] of Object.entries(this.blocks)) {
            if (line && (line < first || line > last)) this.locals.delete(name);
        }
        let m;
        if ((m = /^node baru (\[(-?\d+)(?:#\d+)?\])$/.exec(text))) {
            const number = ++this.made;
            this.nodes.set(number, {value: Number(m[2]), next: null, prev: null, deleted: false});
            this.changed = {node: number};
        } else if ((m = /^hapus node (\S+)$/.exec(text))) {
            const number = this.numberOf(m[1]);
            this.nodes.get(number).deleted = true;
            this.changed = {node: number};
        } else if ((m = /^(\S+)\.data == (-?\d+) \? (ya|tidak)$/.exec(text))) {
            this.changed = {compared: this.numberOf(m[1])};
        } else if ((m = /^(\w+) = (-?\d+|true|false)$/.exec(text))) {
            // A count or a flag of the list's code, shown in Variabel.
            this.changed = {variable: m[1]};
        } else if ((m = /^baca (\S+)\.(next|prev): (\S+)$/.exec(text))) {
            this.changed = {read: [this.numberOf(m[1]), m[2]]};
        } else if ((m = /^(\S+)\.(next|prev) = (\S+)$/.exec(text))) {
            const number = this.numberOf(m[1]);
            this.nodes.get(number)[m[2]] = this.numberOf(m[3]);
            this.changed = {link: [number, m[2]]};
        } else {
            // "HEAD = [40], TAIL = [40]", "last = [7]", "temp (lokal) = /", or
            // a pointer set to a link it reads: "last = [7].next: [40]".
            const moved = [];
            let read;
            for (const part of text.split(', ')) {
                m = /^(\w+(?: \(lokal\))?) = (\S+?)(?:\.(next|prev): (\S+))?$/.exec(part);
                if (!m) throw new Error(`not a step: ${text}`);
                const to = this.numberOf(m[4] ?? m[2]);
                if (m[3]) read = [this.numberOf(m[2]), m[3]];
                if (m[1] in this.pointers) this.pointers[m[1]] = to;
                else this.locals.set(m[1], to);
                moved.push(m[1]);
            }
            this.changed = {pointers: moved, read};
        }
    }

    // The operations themselves, for those whose steps are not all shown.
    insert(value, atRight) {
        const number = ++this.made;
        const node = {value, next: null, prev: null, deleted: false};
        this.nodes.set(number, node);
        if (this.pointers.HEAD === null) {
            this.pointers.HEAD = this.pointers.TAIL = number;
        } else if (atRight) {
            let last = this.pointers.HEAD;
            while (this.nodes.get(last).next !== null) last = this.nodes.get(last).next;
            node.prev = last;
            this.nodes.get(last).next = number;
            this.pointers.TAIL = number;
        } else {
            node.next = this.pointers.HEAD;
            this.nodes.get(this.pointers.HEAD).prev = number;
            this.pointers.HEAD = number;
        }
        this.pointers.temp = number;
    }

    // The node names, as the trace of an operation writes them: by number
    // too where another node in play holds the same value.
    names() {
        const holding = new Map();
        for (const [, n] of this.nodes) holding.set(n.value, (holding.get(n.value) ?? 0) + 1);
        return new Map([...this.nodes].map(([number, n]) =>
            [number, holding.get(n.value) > 1 ? `[${n.value}#${number}]` : `[${n.value}]`]));
    }

    // What the drawing must show now, by the testing contract: the nodes
    // drawn by name (those alive, and those deleted that something still
    // points at; of a chain of more than 12 only its first and last 6), each
    // link of a node alive, and each pointer; and what the last step changed
    // and read (a link, or a node's value compared).
    expected() {
        const name = this.names();
        const nameOf = (number) => number === null ? 'null' : name.get(number);
        // Deleted nodes still pointed at, by a pointer or a link of a node
        // alive (as the legend says: not by a link of another deleted node).
        const drawnDeleted = new Set();
        const follow = (number) => {
            if (number !== null && this.nodes.get(number)?.deleted) drawnDeleted.add(number);
        };
        Object.values(this.pointers).forEach(follow);
        [...this.locals.values()].forEach(follow);
        for (const number of this.alive()) {
            follow(this.nodes.get(number).next);
            follow(this.nodes.get(number).prev);
        }
        const drawable = (number) => number !== null && this.nodes.has(number) &&
            (!this.nodes.get(number).deleted || drawnDeleted.has(number));
        const chain = [];
        for (let at = this.pointers.HEAD; drawable(at) && !chain.includes(at); at = this.nodes.get(at).next) {
            chain.push(at);
        }
        const shownChain = chain.length > 12 ? [...chain.slice(0, 6), ...chain.slice(-6)] : chain;
        const others = [...this.nodes.keys()].filter((number) => drawable(number) && !chain.includes(number));
        const drawn = [...shownChain, ...others.slice(0, 6)];

        const changed = this.changed ?? {};
        const nodes = drawn.map((number) => ({
            name: nameOf(number),
            deleted: this.nodes.get(number).deleted,
            changed: changed.node === number,
            read: changed.compared === number,
        }));
        const links = [];
        for (const number of drawn) {
            const n = this.nodes.get(number);
            if (n.deleted) continue;
            for (const field of ['next', 'prev']) {
                const same = (pair) => pair?.[0] === number && pair[1] === field;
                links.push({from: nameOf(number), link: field, to: nameOf(n[field]),
                    changed: same(changed.link), read: same(changed.read)});
            }
        }
        const pointers = [...Object.entries(this.pointers), ...sortByPointer([...this.locals])]
            .map(([pointer, number]) => ({
                pointer, to: nameOf(number), changed: changed.pointers?.includes(pointer) ?? false,
            }));
        return {nodes: sortByName(nodes), links: sortLinks(links), pointers};
    }
}

const sortByName = (nodes) => [...nodes].sort((a, b) => a.name.localeCompare(b.name));
// Pointers [name, ...]: the list's locals by name.
const sortByPointer = (pairs) => [...pairs].sort((a, b) => a[0].localeCompare(b[0]));
const sortLinks = (links) => [...links].sort((a, b) =>
    (a.from + a.link).localeCompare(b.from + b.link));

// What the drawing shows, by the testing contract, in the form of
// ListModel.expected().
export async function drawnState(page) {
    const state = await page.$eval('#gambar', (svg) => ({
        nodes: [...svg.querySelectorAll('[data-name]')].map((g) => ({
            name: g.dataset.name, deleted: 'deleted' in g.dataset, changed: 'changed' in g.dataset,
            read: 'read' in g.dataset,
        })),
        links: [...svg.querySelectorAll('[data-link]')].map((g) => ({
            from: g.dataset.from, link: g.dataset.link, to: g.dataset.to,
            changed: 'changed' in g.dataset, read: 'read' in g.dataset,
        })),
        pointers: [...svg.querySelectorAll('[data-pointer]')].map((g) => ({
            pointer: g.dataset.pointer, to: g.dataset.to, changed: 'changed' in g.dataset,
        })),
    }));
    // HEAD, TAIL and temp, then the list's locals by name.
    const order = (p) => ['HEAD', 'TAIL', 'temp'].indexOf(p.pointer) >>> 0;
    state.pointers.sort((a, b) => order(a) - order(b) || a.pointer.localeCompare(b.pointer));
    return {nodes: sortByName(state.nodes), links: sortLinks(state.links), pointers: state.pointers};
}

// What is wrong with where the shapes stand, as a list of sentences: every
// link and pointer must touch its node's box and the box it points at (or
// the box of the nodes left out, for a node among them; its own "/" for
// null), and no two boxes may overlap.
export async function geometryFaults(page) {
    return page.$eval('#gambar', (svg) => {
        const faults = [];
        const box = (e) => {
            const b = e.getBBox();
            return {x: b.x, y: b.y, r: b.x + b.width, b: b.y + b.height};
        };
        const touch = (a, b) => a.x <= b.r + 1.5 && b.x <= a.r + 1.5 && a.y <= b.b + 1.5 && b.y <= a.b + 1.5;
        const boxes = new Map([...svg.querySelectorAll('[data-name]')].map((g) =>
            [g.dataset.name, box(g.querySelector('rect'))]));
        const gap = svg.querySelector('[data-gap] rect');
        const target = (name) => boxes.get(name) ?? (gap ? box(gap) : undefined);
        // Where a path begins and ends.
        const ends = (g) => {
            const path = g.querySelector('path');
            const length = path.getTotalLength();
            const p0 = path.getPointAtLength(0);
            const p1 = path.getPointAtLength(length);
            return [{x: p0.x, y: p0.y, r: p0.x, b: p0.y}, {x: p1.x, y: p1.y, r: p1.x, b: p1.y}];
        };
        // A link or pointer to null, or to a node not drawn, ends at a mark
        // of its own ("/", or the node's name); any other at the box.
        const endsWell = (g, end) => {
            const mark = g.querySelector('text.ujung-teks');
            if (g.dataset.to === 'null') return mark?.textContent === '/' && touch(end, box(mark));
            if (mark) return !boxes.has(g.dataset.to) && touch(end, box(mark));
            const to = target(g.dataset.to);
            return to !== undefined && touch(end, to);
        };
        for (const g of svg.querySelectorAll('[data-link]')) {
            const what = `${g.dataset.from}.${g.dataset.link} -> ${g.dataset.to}`;
            const [start, end] = ends(g);
            if (!touch(start, boxes.get(g.dataset.from))) faults.push(`${what} does not start at its node`);
            if (!endsWell(g, end)) faults.push(`${what} does not end at what it points at`);
        }
        for (const g of svg.querySelectorAll('[data-pointer]')) {
            const what = `${g.dataset.pointer} -> ${g.dataset.to}`;
            const [, end] = ends(g);
            const label = [...g.querySelectorAll('text')].find((t) => t.textContent === g.dataset.pointer);
            if (!endsWell(g, end)) faults.push(`${what} does not end at what it points at`);
            if (!label) faults.push(`${what} has no label`);
        }
        const all = [...boxes].concat(gap ? [['the nodes left out', box(gap)]] : []);
        for (let i = 0; i < all.length; ++i) {
            for (let j = i + 1; j < all.length; ++j) {
                const [a, p] = all[i];
                const [b, q] = all[j];
                if (p.x < q.r && q.x < p.r && p.y < q.b && q.y < p.b) faults.push(`${a} and ${b} overlap`);
            }
        }
        return faults;
    });
}

// What breaks the promises of the drawing's labels, as a list of
// sentences: every label (a pointer's name, a null's "/", a box's
// "HEAD+2", a text of the drawing's own) whole inside the drawing, none
// over another, and none crossed by a link or a pointer other than its own.
export async function labelFaults(page) {
    return page.$eval('#gambar', (svg) => {
        const faults = [];
        const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
        const labels = [];
        const add = (text, what, owner = null) => {
            const b = text.getBBox();
            labels.push({what, owner, x: b.x, y: b.y, r: b.x + b.width, b: b.y + b.height});
        };
        for (const g of svg.querySelectorAll('[data-link], [data-pointer]')) {
            const name = g.dataset.pointer ?? `${g.dataset.from}.${g.dataset.link}`;
            for (const t of g.querySelectorAll('text')) add(t, `${name}'s ${t.textContent}`, g);
        }
        for (const t of svg.querySelectorAll('g.node text.label')) add(t, `${t.parentNode.dataset.name}'s ${t.textContent}`);
        for (const t of svg.querySelectorAll(':scope > text')) add(t, t.textContent);
        for (const l of labels) {
            if (l.x < -0.5 || l.y < -0.5 || l.r > width + 0.5 || l.b > height + 0.5) faults.push(`${l.what} is cut`);
        }
        const over = (a, b) => a.x < b.r - 1 && b.x < a.r - 1 && a.y < b.b - 1 && b.y < a.b - 1;
        for (let i = 0; i < labels.length; ++i) {
            for (let j = i + 1; j < labels.length; ++j) {
                if (over(labels[i], labels[j])) faults.push(`${labels[i].what} and ${labels[j].what} overlap`);
            }
        }
        for (const g of svg.querySelectorAll('[data-link], [data-pointer]')) {
            const path = g.querySelector('path');
            const length = path.getTotalLength();
            const points = [];
            for (let at = 0; at <= length; at += 2) points.push(path.getPointAtLength(at));
            for (const l of labels) {
                if (l.owner === g) continue;
                if (points.some((p) => p.x > l.x + 1 && p.x < l.r - 1 && p.y > l.y + 1 && p.y < l.b - 1)) {
                    faults.push(`${g.dataset.pointer ?? `${g.dataset.from}.${g.dataset.link}`} crosses ${l.what}`);
                }
            }
        }
        return faults;
    });
}

// Where each node's box stands in the drawing, by the node's name.
export async function nodePlaces(page) {
    return page.$$eval('#gambar g.node', (all) => Object.fromEntries(all.map((g) => {
        const r = g.querySelector('rect');
        return [g.dataset.name, `${r.getAttribute('x')},${r.getAttribute('y')}`];
    })));
}
