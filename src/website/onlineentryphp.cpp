/*
 * Supplies the PHP text from which the online-entry scripts are put together. The shared functions
 * escape output, check form values and decode an appointment record; the logic of the pages calls
 * them at top level. The dispatcher stores a checked record in the session, and the change and
 * delete logic read it from there and check it again. Results stay in variables such as $f and
 * $velEntries, which the page's HTML prints, so these names tie the text here to the page
 * builders.
 */
#include "website/onlineentryphp.h"

#include <QFile>
#include <QStringList>

namespace {
// The receiver's logic as the resource holds it, without the opening tag that
// lets an editor read the file as PHP.
QString ReceiverLogicFile() {
    QFile file(QStringLiteral(":/website/receiverlogic.php"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QString text = QString::fromUtf8(file.readAll());
    const QString tag = QStringLiteral("<?php");
    // The script that takes this text in opens with its own tag; a second one inside PHP code
    // would be a syntax error.
    return text.startsWith(tag) ? text.mid(tag.size()) : text;
}

// A text of lines as a PHP expression with "\n" escapes: a script's own lines
// are written with CR LF, which must not enter the text.
QString PhpLinesExpression(const QString& text) {
    // The text "a\nb\n" gives 'a' . "\n" . 'b' . "\n". Nothing is escaped, so a line must hold no
    // single quote and not end in a backslash; a single backslash as in "\.vld" stays as it is
    // between single quotes.
    QStringList parts;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!parts.isEmpty()) parts << QStringLiteral("\"\\n\"");
        if (!line.isEmpty()) parts << QLatin1Char('\'') + line + QLatin1Char('\'');
    }
    return parts.join(QStringLiteral(" . "));
}
}  // namespace

QByteArray WithAccessRules(const QByteArray& rules, const QByteArray& existing) {
    // Matching is byte for byte, so a rule block with CR LF line ends is not found and stays. The
    // site's own text is taken out as well, because rules may be a different one.
    QByteArray rest = existing;
    rest.replace(rules, QByteArray()).replace(kSiteAccessRules.toUtf8(), QByteArray());
    rest.replace(kOldSiteAccessRules.toUtf8(), QByteArray());
    return rules + rest;
}

// The checks of single values test is_string first, because a form can send an array under any
// name. vel_record_fields splits before it decodes, and strtr with a table works in one pass, so
// it undoes the escaping of BuildAppointmentRecord. It reads $velEmployees as a global, and
// vel_kind_ok reads $velKinds. vel_session_start sends headers and must run before any output.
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

// @CHECKED_PIN@ goes in bare, while the two rule texts go in as finished PHP expressions with
// their quotes. When the resource cannot be opened, the result is an empty text.
QString PhpReceiverLogic() {
    return ReceiverLogicFile()
        .replace(QStringLiteral("@CHECKED_PIN@"), kCheckedPin)
        .replace(QStringLiteral("@ACCESS_RULES@"), PhpLinesExpression(kSiteAccessRules))
        .replace(QStringLiteral("@OLD_ACCESS_RULES@"), PhpLinesExpression(kOldSiteAccessRules));
}

// Both session values are cleared on each request, so that an earlier choice cannot reach the next
// page. A valid record is stored as it came, still encoded, and the button decides the redirect;
// exit then keeps the HTML from being sent. Without a valid record the code runs on into that
// HTML, which reports that nothing was chosen.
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

// Twelve empty strings stand in for a record that is missing or invalid, so the form opens blank.
// A kind option sends the letter, two blanks and the shortened name, and is preselected by the
// letter alone.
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

// A date of "2024-05-07" is rebuilt as "07.05.2024", and the kind's name starts at position 3,
// behind the letter and two blanks. $velSpan carries its own &nbsp; marks, so the page prints it
// without vel_h; the record check has let only digits into its four parts.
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
