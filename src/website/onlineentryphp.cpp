#include "website/onlineentryphp.h"

#include <QStringList>

namespace {
// A text of lines as a PHP expression with "\n" escapes: a script's own lines
// are written with CR LF, which must not enter the text.
QString PhpLinesExpression(const QString& text) {
    QStringList parts;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!parts.isEmpty()) parts << QStringLiteral("\"\\n\"");
        if (!line.isEmpty()) parts << QLatin1Char('\'') + line + QLatin1Char('\'');
    }
    return parts.join(QStringLiteral(" . "));
}
}  // namespace

QByteArray WithAccessRules(const QByteArray& rules, const QByteArray& existing) {
    QByteArray rest = existing;
    rest.replace(rules, QByteArray()).replace(kSiteAccessRules.toUtf8(), QByteArray());
    rest.replace(kOldSiteAccessRules.toUtf8(), QByteArray());
    return rules + rest;
}

QString PhpSharedFunctions() {
    return QStringLiteral(R"PHP(
function vel_h($value)
{
    return htmlspecialchars((string)$value, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
}

// Valid UTF-8 of at most $max characters without control characters.
function vel_text_ok($value, $max)
{
    return is_string($value)
        && preg_match('/^[^\x00-\x1F\x7F\x{80}-\x{9F}]{0,' . (int)$max . '}\z/u', $value) === 1;
}

function vel_date_ok($value)
{
    if (!is_string($value) || preg_match('/^(\d{4})-(\d{2})-(\d{2})\z/', $value, $m) !== 1) {
        return false;
    }
    $year = (int)$m[1];
    return $year >= 1980 && $year <= 2030 && checkdate((int)$m[2], (int)$m[3], $year);
}

function vel_hour_ok($value, $max)
{
    return is_string($value) && preg_match('/^\d{1,2}\z/', $value) === 1 && (int)$value <= $max;
}

function vel_minute_ok($value, $step, $max)
{
    return is_string($value) && preg_match('/^\d{2}\z/', $value) === 1
        && (int)$value <= $max && (int)$value % $step === 0;
}

// The start lies before the end; hour 24 exists only as 24:00.
function vel_span_ok($fromHour, $fromMinute, $toHour, $toMinute)
{
    if ((int)$toHour === 24 && (int)$toMinute !== 0) {
        return false;
    }
    return (int)$fromHour * 60 + (int)$fromMinute < (int)$toHour * 60 + (int)$toMinute;
}

// Letter, two blanks and the kind's name (whole or cut as the change page sends it).
function vel_kind_ok($value)
{
    global $velKinds;
    if (!is_string($value) || preg_match('/^([A-Z])  (.*)\z/su', $value, $m) !== 1 || !isset($velKinds[$m[1]])) {
        return false;
    }
    return $m[2] === $velKinds[$m[1]][0] || $m[2] === $velKinds[$m[1]][1];
}

// The twelve fields of an appointment record, or null when one of them is
// not of the form the choice pages write.
function vel_record_fields($record)
{
    global $velEmployees;
    if (!is_string($record) || strlen($record) > 2000) {
        return null;
    }
    $f = explode('|', $record, 12);
    if (count($f) !== 12) {
        return null;
    }
    // The texts carry "|" as "%7C" and "%" as "%25"; one pass gives them back.
    foreach ($f as $i => $field) {
        $f[$i] = strtr($field, ['%7C' => '|', '%25' => '%']);
    }
    if (!isset($velEmployees[$f[0]])) {
        return null;
    }
    if (preg_match('/^(Mo|Di|Mi|Do|Fr|Sa|So|\?\?),\z/', $f[1]) !== 1 || !vel_date_ok($f[2]) || !vel_kind_ok($f[3])) {
        return null;
    }
    if (($f[4] !== '0' && $f[4] !== '1') || !vel_hour_ok($f[5], 23) || !vel_minute_ok($f[6], 1, 59)
        || !vel_hour_ok($f[7], 24) || !vel_minute_ok($f[8], 1, 59)) {
        return null;
    }
    if (!vel_text_ok($f[9], 60) || !vel_text_ok($f[10], 60) || !vel_text_ok($f[11], 180)) {
        return null;
    }
    return $f;
}

function vel_session_start()
{
    ini_set('session.use_strict_mode', '1');
    ini_set('session.use_only_cookies', '1');
    session_set_cookie_params(['httponly' => true, 'samesite' => 'Lax']);
    session_start();
}

function vel_options($values, $current, $numeric)
{
    $out = '';
    foreach ($values as $value) {
        $value = (string)$value;
        $selected = $numeric
            ? ($current !== '' && ctype_digit($current) && (int)$current === (int)$value)
            : ($current === $value);
        $out .= '<option value="' . vel_h($value) . '"' . ($selected ? ' selected' : '') . '>'
            . vel_h($value) . "</option>\r\n";
    }
    return $out;
}
)PHP");
}

QString PhpReceiverLogic() {
    return QStringLiteral(R"PHP(
const VEL_MAX_BODY = 8192;
const VEL_SUBJECT = 'VELORIN-WEB-Terminerfassung';
const VEL_HEADERS = "From: Velorin Pro Web <noreply>\r\nContent-Type: text/plain; charset=utf-8\r\n";
const VEL_SEPARATOR = '----------------------------------------------';
const VEL_PIN_WRONG = 'Der PIN - Code ist nicht richtig. Der Termin wurde nicht gesendet.';
const VEL_PIN_LOCKED = 'Zu viele falsche PIN - Code - Eingaben. Bitte später erneut versuchen.';
const VEL_STORE_FAILED = 'Beim Versand des Termins an die Datenbank ist ein Fehler aufgetreten.';
const VEL_MAX_WRONG_PINS = 5;
const VEL_LOCK_SECONDS = 3600;
const VEL_PIN_CHECKED = '@CHECKED_PIN@';
const VEL_ACCESS_RULES = @ACCESS_RULES@;
const VEL_OLD_ACCESS_RULES = @OLD_ACCESS_RULES@;

function vel_invalid($label)
{
    return sprintf("Ungültige Eingabe im Feld '%s'. Der Termin wurde nicht gesendet.", $label);
}

function vel_label($name)
{
    global $velLabels;
    $base = (is_string($name) && strncmp($name, 'LVel', 4) === 0) ? substr($name, 1) : (string)$name;
    return $velLabels[$base] ?? $base;
}

// Checks one posted value; returns the value to store, or null.
function vel_check_field($name, $value, $letter)
{
    global $velActions;
    $base = strncmp($name, 'LVel', 4) === 0 ? substr($name, 1) : $name;
    switch ($base) {
        case 'VelWebTerminErfassung':
            return $value === 'Online' ? $value : null;
        case 'VelWebTerminAktion':
            return $velActions[$letter] === $value ? $value : null;
        case 'VelWebTerminOnlineCode':
            return vel_text_ok($value, 10) ? $value : null;
        case 'VelWebTerminMitarbeiter':
            return vel_text_ok($value, 10) ? $value : null;
        case 'VelWebTerminDatum':
            return vel_date_ok($value) ? $value : null;
        case 'VelWebTerminTerminart':
            return vel_kind_ok($value) ? $value : null;
        case 'VelWebTerminGanztags':
            $recordForm = $letter === 'L' || $name !== $base;
            return ($recordForm ? ($value === '0' || $value === '1') : $value === 'on') ? $value : null;
        case 'VelWebTerminUzVonStd':
            return vel_hour_ok($value, 23) ? $value : null;
        case 'VelWebTerminUzBisStd':
            return vel_hour_ok($value, 24) ? $value : null;
        case 'VelWebTerminUzVonMin':
        case 'VelWebTerminUzBisMin':
            return vel_minute_ok($value, 5, 55) ? $value : null;
        case 'VelWebTerminBeschreibung':
            return (vel_text_ok($value, 60) && strpos($value, '#') === false) ? $value : null;
        case 'VelWebTerminErwBeschreibung':
            // "$§" joins the place and the detail in the plan.
            return (vel_text_ok($value, 60) && strpos($value, '$§') === false) ? $value : null;
        case 'VelWebTerminErwBeschreibung2':
            // A line break would split the stored line; it becomes a blank.
            $value = is_string($value) ? preg_replace('/\r\n|\r|\n/', ' ', $value) : null;
            return vel_text_ok($value, 180) ? $value : null;
        case 'T0':
        case 'T1':
        case 'T2':
            return $value === VEL_SEPARATOR ? $value : null;
    }
    return null;
}

// Counts wrong PINs per employee under a lock; '' when the PIN is right.
function vel_pin_verdict($key, $pin)
{
    $fh = fopen(__DIR__ . '/termin_sperren.php', 'c+');
    if ($fh === false) {
        return VEL_STORE_FAILED;
    }
    if (!flock($fh, LOCK_EX)) {
        fclose($fh);
        return VEL_STORE_FAILED;
    }
    $raw = stream_get_contents($fh);
    $counts = [];
    $newline = strpos((string)$raw, "\n");
    if ($newline !== false) {
        $decoded = json_decode(substr($raw, $newline + 1), true);
        if (is_array($decoded)) {
            $counts = $decoded;
        }
    }
    $now = time();
    foreach ($counts as $name => $times) {
        $counts[$name] = array_values(array_filter(is_array($times) ? $times : [],
            function ($t) use ($now) { return is_int($t) && $t > $now - VEL_LOCK_SECONDS; }));
        if (!$counts[$name]) {
            unset($counts[$name]);
        }
    }
    $tries = $counts[$key] ?? [];
    if (count($tries) >= VEL_MAX_WRONG_PINS) {
        $verdict = VEL_PIN_LOCKED;
    } else {
        $pins = is_file(__DIR__ . '/termin_pins.php') ? include __DIR__ . '/termin_pins.php' : [];
        $stored = is_array($pins) ? (string)($pins[$key] ?? '') : '';
        $verdict = ($pin !== '' && vel_pin_matches($pin, $stored)) ? '' : VEL_PIN_WRONG;
        if ($verdict !== '') {
            $tries[] = $now;
            $counts[$key] = $tries;
        }
    }
    ftruncate($fh, 0);
    rewind($fh);
    fwrite($fh, "<?php exit; ?>\n" . json_encode($counts, JSON_FORCE_OBJECT));
    fflush($fh);
    flock($fh, LOCK_UN);
    fclose($fh);
    return $verdict;
}

function vel_pin_matches($pin, $stored)
{
    $p = explode('$', $stored);
    if (count($p) !== 4 || $p[0] !== 'pbkdf2-sha256' || preg_match('/^\d{1,7}\z/', $p[1]) !== 1
        || preg_match('/^[0-9a-f]{32}\z/', $p[2]) !== 1 || preg_match('/^[0-9a-f]{64}\z/', $p[3]) !== 1) {
        return false;
    }
    $hash = hash_pbkdf2('sha256', $pin, hex2bin($p[2]), (int)$p[1], 32, true);
    return hash_equals(hex2bin($p[3]), $hash);
}

// Puts the rules at the head of the folder's .htaccess unless they are
// there; the rules of a password protection stay. False when they are not
// in force afterwards.
function vel_protect_folder()
{
    $path = __DIR__ . '/.htaccess';
    $old = is_file($path) ? @file_get_contents($path) : '';
    if (!is_string($old)) {
        return false;
    }
    if (strpos($old, VEL_ACCESS_RULES) !== false) {
        return true;
    }
    $text = VEL_ACCESS_RULES . str_replace(VEL_OLD_ACCESS_RULES, '', $old);
    $temporary = $path . '.' . bin2hex(random_bytes(8)) . '.tmp';
    if (@file_put_contents($temporary, $text, LOCK_EX) !== strlen($text) || !@rename($temporary, $path)) {
        @unlink($temporary);
        return false;
    }
    return true;
}

// Stores a checked entry; the name holds only fixed parts, the employee's
// file-name form and random hex, and the file appears only when complete.
function vel_store($webName, $text)
{
    $name = 'otermin_' . date('Ymd_His') . '_' . $webName . '_' . bin2hex(random_bytes(16)) . '.vld';
    if (preg_match('/^otermin_\d{8}_\d{6}_[^\/\\\\\x00-\x1F\x7F]{1,60}_[0-9a-f]{32}\.vld\z/u', $name) !== 1) {
        return false;
    }
    $temporary = __DIR__ . '/otermin_' . bin2hex(random_bytes(16)) . '.tmp';
    $fh = @fopen($temporary, 'x');
    if ($fh === false) {
        return false;
    }
    $ok = fwrite($fh, "\xEF\xBB\xBF" . $text) === strlen($text) + 3;
    $ok = fclose($fh) && $ok;
    if (!$ok || !@rename($temporary, __DIR__ . '/' . $name)) {
        @unlink($temporary);
        return false;
    }
    return true;
}

function vel_receive()
{
    global $velEmployees, $velOrders, $velActions;
    if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
        return ['', ''];
    }
    $type = strtolower(trim(explode(';', (string)($_SERVER['CONTENT_TYPE'] ?? ''))[0]));
    if ($type !== 'application/x-www-form-urlencoded' || (int)($_SERVER['CONTENT_LENGTH'] ?? 0) > VEL_MAX_BODY) {
        return [vel_invalid('Anfrage'), ''];
    }
    $body = file_get_contents('php://input', false, null, 0, VEL_MAX_BODY + 1);
    if (!is_string($body) || strlen($body) > VEL_MAX_BODY) {
        return [vel_invalid('Anfrage'), ''];
    }
    $posted = [];
    foreach (explode('&', $body) as $pair) {
        $eq = strpos($pair, '=');
        if ($eq === false) {
            return [vel_invalid('Anfrage'), ''];
        }
        $name = urldecode(substr($pair, 0, $eq));
        if (array_key_exists($name, $posted)) {
            return [vel_invalid(vel_label($name)), ''];
        }
        $posted[$name] = urldecode(substr($pair, $eq + 1));
    }
    $letter = array_search($posted['VelWebTerminAktion'] ?? null, $velActions, true);
    if ($letter === false) {
        return [vel_invalid(vel_label('VelWebTerminAktion')), ''];
    }
    $order = $velOrders[$letter];
    foreach ($posted as $name => $value) {
        if (!in_array((string)$name, $order, true)) {
            return [vel_invalid(vel_label((string)$name)), ''];
        }
    }
    $fields = [];
    foreach ($order as $name) {
        if (!array_key_exists($name, $posted)) {
            if ($name === 'VelWebTerminGanztags' && $letter !== 'L') {
                continue;
            }
            return [vel_invalid(vel_label($name)), ''];
        }
        $value = vel_check_field($name, $posted[$name], $letter);
        if ($value === null) {
            return [vel_invalid(vel_label($name)), ''];
        }
        $fields[$name] = $value;
    }
    foreach (['', 'L'] as $prefix) {
        if (isset($fields[$prefix . 'VelWebTerminUzVonStd'])
            && !vel_span_ok($fields[$prefix . 'VelWebTerminUzVonStd'], $fields[$prefix . 'VelWebTerminUzVonMin'],
                $fields[$prefix . 'VelWebTerminUzBisStd'], $fields[$prefix . 'VelWebTerminUzBisMin'])) {
            return [vel_invalid(vel_label('VelWebTerminUzBisStd')), ''];
        }
    }
    $key = $fields['VelWebTerminMitarbeiter'];
    if ($letter === 'A' && $fields['LVelWebTerminMitarbeiter'] !== $key) {
        return [vel_invalid(vel_label('LVelWebTerminMitarbeiter')), ''];
    }
    if (!isset($velEmployees[$key])) {
        return [VEL_PIN_WRONG, ''];
    }
    $verdict = vel_pin_verdict($key, $fields['VelWebTerminOnlineCode']);
    if ($verdict !== '') {
        return [$verdict, ''];
    }
    // The PIN was checked here; neither the stored entry nor the mail keeps it.
    $text = '';
    foreach ($fields as $name => $value) {
        $text .= $name . '=' . ($name === 'VelWebTerminOnlineCode' ? VEL_PIN_CHECKED : $value) . "\n";
    }
    if (!vel_protect_folder() || !vel_store($velEmployees[$key][0], $text)) {
        return [VEL_STORE_FAILED, ''];
    }
    $first = 'Der Termin wurde an die Datenbank gesendet.';
    $recipient = $velEmployees[$key][1];
    if ($recipient === VEL_NO_ADDRESS) {
        return [$first, 'Eine Versand des Termins per E-Mail an den Mitarbeiter war nicht möglich (Keine Mitarbeiter - E-Mail-Adresse vorhanden)'];
    }
    $sent = @mail($recipient, VEL_SUBJECT, $text, VEL_HEADERS);
    return [$first, ($sent
        ? 'Eine Kopie des Termins wurde per E-Mail an den Mitarbeiter gesendet. ('
        : 'Beim Versand des Termins per E-Mail an den Mitarbeiter ist ein Fehler aufgetreten. (') . $recipient . ')'];
}

[$velResult1, $velResult2] = vel_receive();
)PHP")
        .replace(QStringLiteral("@CHECKED_PIN@"), kCheckedPin)
        .replace(QStringLiteral("@ACCESS_RULES@"), PhpLinesExpression(kSiteAccessRules))
        .replace(QStringLiteral("@OLD_ACCESS_RULES@"), PhpLinesExpression(kOldSiteAccessRules));
}

QString PhpDispatcherLogic() {
    return QStringLiteral(R"PHP(
vel_session_start();
$_SESSION['MaNameLang'] = '';
$_SESSION['php_rbterm'] = '';
$velChosen = false;
if (($_SERVER['REQUEST_METHOD'] ?? '') === 'POST') {
    $longName = $_POST['VelWebTerminMitarbeiterL'] ?? '';
    if (vel_text_ok($longName, 60)) {
        $_SESSION['MaNameLang'] = $longName;
    }
    $record = $_POST['rbterm'] ?? '';
    if (vel_record_fields($record) !== null) {
        $_SESSION['php_rbterm'] = $record;
        $velChosen = true;
    }
}
if ($velChosen) {
    if (isset($_POST['change'])) {
        header('Location: termin_aendern.php');
    } elseif (isset($_POST['delete'])) {
        header('Location: termin_loeschen.php');
    }
    exit;
}
)PHP");
}

QString PhpChangePageLogic() {
    return QStringLiteral(R"PHP(
vel_session_start();
$f = vel_record_fields($_SESSION['php_rbterm'] ?? '') ?? array_fill(0, 12, '');
$velKindOptions = '';
foreach ($velKinds as $letter => $names) {
    $value = $letter . '  ' . $names[1];
    $velKindOptions .= '<option value="' . vel_h($value) . '"' . ($f[3] !== '' && $f[3][0] === (string)$letter ? ' selected' : '')
        . '>' . vel_h($names[1]) . "</option>\r\n";
}
)PHP");
}

QString PhpDeletePageLogic() {
    return QStringLiteral(R"PHP(
vel_session_start();
$velLongName = (isset($_SESSION['MaNameLang']) && is_string($_SESSION['MaNameLang'])) ? $_SESSION['MaNameLang'] : 'NameLang?';
$f = vel_record_fields($_SESSION['php_rbterm'] ?? '') ?? array_fill(0, 12, '');
$velKindName = $f[3] !== '' ? substr($f[3], 3) : '';
$velDate = $f[2] !== '' ? substr($f[2], 8, 2) . '.' . substr($f[2], 5, 2) . '.' . substr($f[2], 0, 4) : '';
$velSpan = $f[5] !== '' ? $f[5] . ':' . $f[6] . '&nbsp;-&nbsp;' . $f[7] . ':' . $f[8] : '';
)PHP");
}

QString PhpSentEntriesLogic() {
    return QStringLiteral(R"PHP(
$velSearch = $_POST['CMitarbeiter'] ?? 'Name?';
if (!is_string($velSearch)) {
    $velSearch = 'Name?';
}

// The entries of the employee still waiting in this folder, oldest first.
function vel_sent_entries($search)
{
    $entries = [];
    $files = glob(__DIR__ . '/otermin_*.vld') ?: [];
    sort($files, SORT_STRING);
    foreach ($files as $path) {
        if (preg_match('/^otermin_(\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(.*)_[0-9a-f]{32}\.vld\z/', basename($path), $m) !== 1
            || $m[7] !== $search) {
            continue;
        }
        $lines = @file($path, FILE_IGNORE_NEW_LINES) ?: [];
        if ($lines && strncmp($lines[0], "\xEF\xBB\xBF", 3) === 0) {
            $lines[0] = substr($lines[0], 3);
        }
        $value = function ($i) use ($lines) {
            $line = $lines[$i] ?? '';
            $eq = strpos($line, '=');
            return $eq === false ? '' : substr($line, $eq + 1);
        };
        $count = count($lines);
        $action = substr($value(1), 0, 1);
        $entry = ['sent' => "$m[3].$m[2].$m[1]&nbsp;-&nbsp;$m[4]:$m[5]:$m[6]", 'heading' => '', 'date' => '',
            'span' => '', 'kind' => '', 'texts' => ['', '', '']];
        $layout = null;
        if ($action === 'N' && $count > 12) {
            $layout = ['Neuer Termin', 4, 5, $count < 14 ? 6 : 7];
        } elseif ($action === 'L' && $count > 12) {
            $layout = ['Gel&ouml;schter Termin', 3, 4, $count < 14 ? 5 : 6];
        } elseif ($action === 'A' && $count > 15) {
            $layout = ['Ge&auml;nderter Termin', 5, 6, $count < 28 ? 7 : 8];
        }
        if ($layout !== null) {
            [$heading, $dateLine, $kindLine, $t] = $layout;
            $date = $value($dateLine);
            $entry['heading'] = $heading;
            $entry['date'] = vel_h(substr($date, 8, 2) . '.' . substr($date, 5, 2) . '.' . substr($date, 0, 4));
            $entry['kind'] = vel_h(substr($value($kindLine), 3));
            $entry['span'] = vel_h(trim($value($t)) . ':' . trim($value($t + 1))) . '&nbsp;-&nbsp;'
                . vel_h(trim($value($t + 2)) . ':' . trim($value($t + 3)));
            $entry['texts'] = [vel_h($value($t + 4)), vel_h($value($t + 5)), vel_h($value($t + 6))];
        }
        $entries[] = $entry;
    }
    return $entries;
}
$velEntries = vel_sent_entries($velSearch);
)PHP");
}
